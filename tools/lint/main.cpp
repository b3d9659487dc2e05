// quorvale-lint: loads every scene of the build list, every prefab and every
// asset of a content folder, reads every file the assets name, runs the
// types' own checks, and prints every fault found, not just the first.
// Exits non-zero on any.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/game_registry.h"
#include "asset_files.h"
#include "platform/core/run.h"
#include "platform/scene/content_library.h"
#include "platform/scene/lint_checks.h"

namespace {

const char* kUsage = "usage: quorvale-lint [--content DIR]\n";

void checkPrefabs(const qv::ContentLibrary& content, const qv::AssetStore& store,
                  const qv::LintChecks& checks, qv::ContentErrors& errors) {
  std::error_code ec;
  std::filesystem::path folder = content.dir() / "prefabs";
  if (!std::filesystem::is_directory(folder, ec))
    return;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (entry.path().extension() != ".json")
      continue;
    if (const qv::GameObject* root = store.prefab(entry.path().stem().string()))
      checks.checkTree(*root, "prefabs/" + entry.path().filename().string(), errors);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path dir = "content";
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--content") == 0 && i + 1 < argc) {
      dir = argv[++i];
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
  int scenes = 0;
  if (content.open(dir, errors)) {
    qv::addGameSceneChecks(content);
    content.loadShared(registry, store, errors);
    qv::checkAssetFiles(content.dir(), store, errors);
    checkPrefabs(content, store, checks, errors);
    const auto& list = content.buildList().scenes;
    for (int i = 0; i < int(list.size()); ++i) {
      std::unique_ptr<qv::Scene> scene = content.buildScene(registry, store, i, errors);
      if (!scene)
        continue;
      ++scenes;
      for (const auto& root : scene->roots())
        checks.checkTree(*root, content.sceneFile(i), errors);
    }
  }

  for (const qv::ContentError& e : errors)
    std::fprintf(stderr, "%s/%s\n", dir.string().c_str(), e.text().c_str());
  if (!errors.empty()) {
    std::fprintf(stderr, "quorvale-lint: %zu error(s)\n", errors.size());
    return 1;
  }
  std::printf("quorvale-lint: %s clean (%d scenes, %zu assets)\n", dir.string().c_str(), scenes,
              store.all().size());
  return 0;
}
