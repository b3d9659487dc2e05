#pragma once
// What the game folders' tests share: a registry of every engine and game
// type, a data folder of the running test's own, a content folder of
// tests/fixtures opened on the run, and stepping frames.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "flow/register_types.h"
#include "hostiles/register_types.h"
#include "items/register_types.h"
#include "minigame/register_types.h"
#include "platform/animation/register_types.h"
#include "platform/audio/register_types.h"
#include "platform/core/run.h"
#include "platform/input/register_types.h"
#include "platform/navigation/register_types.h"
#include "platform/physics/register_types.h"
#include "platform/render/register_types.h"
#include "platform/scene/content_library.h"
#include "platform/scene/lint_checks.h"
#include "platform/scene/scene_manager.h"
#include "platform/storage/register_types.h"
#include "platform/ui/register_types.h"
#include "player/register_types.h"
#include "settings/register_types.h"
#include "story/register_types.h"

namespace gametest {

inline const qv::Registry& registry() {
  static const qv::Registry r = [] {
    qv::Registry reg;
    qv::registerInputTypes(reg);
    qv::registerUiTypes(reg);
    qv::registerPhysicsTypes(reg);
    qv::registerNavigationTypes(reg);
    qv::registerRenderTypes(reg);
    qv::registerAnimationTypes(reg);
    qv::registerAudioTypes(reg);
    qv::registerStorageTypes(reg);
    registerFlowTypes(reg);
    registerPlayerTypes(reg);
    registerItemsTypes(reg);
    registerMinigameTypes(reg);
    registerHostilesTypes(reg);
    registerStoryTypes(reg);
    registerSettingsTypes(reg);
    return reg;
  }();
  return r;
}

// "<temp>/qv_<prefix>_<suite>_<test>_<pid>", empty before and after the test.
class DataFolder {
 public:
  explicit DataFolder(const std::string& prefix) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = std::filesystem::temp_directory_path() /
            ("qv_" + prefix + "_" + std::string(info->test_suite_name()) + "_" + info->name() +
             "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(path_);
  }
  ~DataFolder() { std::filesystem::remove_all(path_); }
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Installs the scene manager on tests/fixtures/<folder> and loads its shared
// content; a fault fails the test.
inline qv::SceneManager& openContent(qv::Run& run, const std::string& folder) {
  qv::ContentLibrary content;
  qv::ContentErrors errors;
  EXPECT_TRUE(
      content.open(std::filesystem::path(QV_SOURCE_DIR) / "tests/fixtures" / folder, errors))
      << (errors.empty() ? "" : errors[0].text());
  qv::SceneManager& scenes = qv::installSceneManager(run, std::move(content));
  EXPECT_TRUE(scenes.loadShared(errors)) << (errors.empty() ? "" : errors[0].text());
  return scenes;
}

// An object of the active scene by path, inactive ones too (searches skip
// them); null when there is none or it is destroyed.
inline qv::GameObject* findInScene(qv::Run& run, std::string_view path) {
  const std::size_t slash = path.find('/');
  for (const auto& root : run.activeScene().roots()) {
    if (root->isDestroyed() || root->name() != path.substr(0, slash))
      continue;
    if (slash == std::string_view::npos)
      return root.get();
    if (qv::Transform* t = root->transform().find(path.substr(slash + 1)))
      return &t->gameObject();
  }
  return nullptr;
}

inline void step(qv::Run& run, int frames, float dt) {
  for (int i = 0; i < frames; ++i)
    run.frame(dt);
}

// The faults a folder's lint checks find in the first scene of a fixture
// content folder (and in the named prefab templates), each with its file and line.
inline std::vector<std::string> lintFaults(const std::filesystem::path& dir,
                                           const std::function<void(qv::LintChecks&)>& add,
                                           const std::vector<std::string>& prefabs = {}) {
  qv::ContentLibrary content;
  qv::ContentErrors errors;
  EXPECT_TRUE(content.open(dir, errors));
  qv::AssetStore store;
  qv::SourceLines lines;
  EXPECT_TRUE(content.loadShared(registry(), store, errors, &lines));
  qv::LintChecks checks;
  add(checks);
  for (const std::string& name : prefabs) {
    const qv::GameObject* root = store.prefab(name);
    EXPECT_TRUE(root) << name;
    if (root)
      checks.checkTree(*root, "prefabs/" + name + ".json", errors);
  }
  std::unique_ptr<qv::Scene> scene =
      content.buildScene(registry(), store, 0, errors, {}, nullptr, &lines);
  EXPECT_TRUE(scene);
  if (scene) {
    for (const auto& root : scene->roots())
      checks.checkTree(*root, content.sceneFile(0), errors);
  }
  lines.fill(errors);
  std::vector<std::string> found;
  for (const qv::ContentError& e : errors)
    found.push_back(e.text());
  return found;
}

}  // namespace gametest
