// quorvale-lint: loads every scene of the build list, every prefab and every
// asset of a content folder, runs the types' own checks, and prints every
// fault found, not just the first. Exits non-zero on any. With --reference
// it prints the component reference (docs/components.md) instead of the
// summary line.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/game_registry.h"
#include "platform/core/run.h"
#include "platform/scene/content_library.h"
#include "platform/scene/lint_checks.h"
#include "reference.h"

namespace {

const char* kUsage =
    "usage: quorvale-lint [--content DIR] [--reference]\n"
    "  --content DIR  the content folder to check (default: content)\n"
    "  --reference    print the component reference (Markdown) on standard output\n";

void checkPrefabs(const qv::ContentLibrary& content, const qv::AssetStore& store,
                  const qv::LintChecks& checks, qv::ContentErrors& errors, qv::TypeUses& uses) {
  std::error_code ec;
  std::filesystem::path folder = content.dir() / "prefabs";
  if (!std::filesystem::is_directory(folder, ec))
    return;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (entry.path().extension() != ".json")
      continue;
    if (const qv::GameObject* root = store.prefab(entry.path().stem().string())) {
      std::string file = "prefabs/" + entry.path().filename().string();
      checks.checkTree(*root, file, errors);
      qv::countUses(*root, file, uses);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path dir = "content";
  bool reference = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--content") == 0 && i + 1 < argc) {
      dir = argv[++i];
    } else if (std::strcmp(argv[i], "--reference") == 0) {
      reference = true;
    } else if (std::strcmp(argv[i], "--help") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    } else {
      std::fprintf(stderr, "quorvale-lint: unknown option %s\n%s", argv[i], kUsage);
      return 2;
    }
  }

  qv::ContentErrors errors;
  qv::ContentLibrary content;
  const qv::Registry& registry = qv::gameRegistry();
  qv::LintChecks checks;
  qv::addGameLintChecks(checks);
  qv::AssetStore store;
  qv::TypeUses uses;
  // Checks run on built objects; this puts their faults back on their lines.
  qv::SourceLines lines;
  int scenes = 0;
  if (content.open(dir, errors)) {
    qv::addGameSceneChecks(content);
    content.loadShared(registry, store, errors, &lines);
    checkPrefabs(content, store, checks, errors, uses);
    qv::countUses(store, uses);
    const auto& list = content.buildList().scenes;
    for (int i = 0; i < int(list.size()); ++i) {
      std::unique_ptr<qv::Scene> scene = content.buildScene(registry, store, i, errors, {}, &lines);
      if (!scene)
        continue;
      ++scenes;
      for (const auto& root : scene->roots()) {
        checks.checkTree(*root, content.sceneFile(i), errors);
        qv::countUses(*root, content.sceneFile(i), uses);
      }
    }
  }

  lines.fill(errors);
  for (const qv::ContentError& e : errors)
    std::fprintf(stderr, "%s/%s\n", dir.string().c_str(), e.text().c_str());
  if (reference)
    std::fputs(qv::componentReference(registry, uses, content.project()).c_str(), stdout);
  if (!errors.empty()) {
    std::fprintf(stderr, "quorvale-lint: %zu error(s)\n", errors.size());
    return 1;
  }
  if (reference)
    return 0;
  std::printf("quorvale-lint: %s clean (%d scenes, %zu assets)\n", dir.string().c_str(), scenes,
              store.all().size());
  return 0;
}
