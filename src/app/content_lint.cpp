/*
 * Loads a content folder in stages and gathers what each one finds in a single LintReport: shared
 * assets first, then prefabs, then the scenes of the build list. Prefab and scene trees go through
 * the same three steps: component checks, text collection and a count of component types. Prefabs
 * are looked up in the store, so they must follow loadShared.
 */
#include "app/content_lint.h"

#include "app/asset_files.h"
#include "app/game_registry.h"
#include "app/scene_lint.h"
#include "platform/core/run.h"
#include "platform/scene/content_library.h"
#include "platform/scene/lint_checks.h"
#include "platform/scene/source_lines.h"

namespace qv {

namespace {

// Walks the whole tree, adding to counts already there: three components of one type under a root
// add 3 to that type's entry for the file.
void countUses(const GameObject& root, const std::string& file, TypeUses& uses) {
  for (const auto& c : root.components())
    ++uses[c->type().name][file];
  const Transform& t = root.transform();
  for (std::size_t i = 0; i < t.childCount(); ++i)
    countUses(t.child(i)->gameObject(), file, uses);
}

void lintPrefabs(const ContentLibrary& content, const AssetStore& store, const LintChecks& checks,
                 StringsLint& strings, LintReport& report) {
  std::error_code ec;
  std::filesystem::path folder = content.dir() / "prefabs";
  // With the error code a folder that isn't there doesn't throw; content without prefabs is no
  // fault.
  if (!std::filesystem::is_directory(folder, ec))
    return;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (entry.path().extension() != ".json")
      continue;
    // The store knows a prefab by its file name without the extension: "prefabs/door.json" is
    // asked for as "door".
    const GameObject* root = store.prefab(entry.path().stem().string());
    if (!root)
      continue;
    std::string file = "prefabs/" + entry.path().filename().string();
    checks.checkTree(*root, file, report.errors);
    strings.collect(*root, file);
    countUses(*root, file, report.uses);
  }
}

}  // namespace

LintReport lintContent(const std::filesystem::path& dir, const Registry& registry) {
  LintReport report;
  ContentLibrary content;
  if (!content.open(dir, report.errors))
    return report;
  report.project = content.project();
  LintChecks checks;
  addGameLintChecks(checks, content.dir());
  // Must come after open(), since one check copies the project's navigation settings as it is
  // added, and before the first buildScene().
  addGameSceneChecks(content);
  AssetStore store;
  // The checks run on built objects; this puts their faults back on their lines.
  SourceLines lines;
  content.loadShared(registry, store, report.errors, &lines);
  checkAssetFiles(content.dir(), store, report.errors);
  StringsLint strings;
  strings.load(content.dir(), report.errors);
  lintPrefabs(content, store, checks, strings, report);
  for (const auto& a : store.all()) {
    // Assets are counted under one shared pattern, not under their own files.
    ++report.uses[a->type().name]["assets/*.json"];
    strings.collect(*a, "assets/*.json");
  }
  report.assets = store.all().size();
  for (int i = 0; i < int(content.buildList().scenes.size()); ++i) {
    // Each scene is freed at the end of its turn. One that fails to build is skipped and not
    // counted, so report.scenes can be below the build list's size.
    std::unique_ptr<Scene> scene =
        content.buildScene(registry, store, i, report.errors, {}, nullptr, &lines);
    if (!scene)
      continue;
    ++report.scenes;
    const std::string file = content.sceneFile(i);
    checkSceneShape(*scene, file, report.errors);
    for (const auto& root : scene->roots()) {
      checks.checkTree(*root, file, report.errors);
      strings.collect(*root, file);
      countUses(*root, file, report.uses);
    }
  }
  report.strings = strings.finish();
  // Runs last, so that errors from every stage above are in the list when lines are filled in.
  lines.fill(report.errors);
  lines.fill(report.strings.warnings);
  return report;
}

}  // namespace qv
