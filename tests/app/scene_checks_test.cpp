#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/game_registry.h"
#include "items/ladder_count.h"
#include "platform/core/run.h"
#include "platform/scene/content_library.h"
#include "platform/scene/lint_checks.h"
#include "temp_folder.h"

namespace qv {
namespace {

TEST(SceneChecksTest, ButtonBoundToAnUnknownActionRefusesTheScene) {
  ContentLibrary content;
  ContentErrors errors;
  ASSERT_TRUE(content.open(QV_SOURCE_DIR "/tests/fixtures/scenes/bindings", errors));
  addGameSceneChecks(content);
  AssetStore store;
  content.loadShared(gameRegistry(), store, errors);
  EXPECT_EQ(content.buildScene(gameRegistry(), store, 0, errors), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].text().find("画布/开始"), std::string::npos) << errors[0].text();
  EXPECT_NE(errors[0].text().find("不存在的动作"), std::string::npos) << errors[0].text();
}

TEST(SceneChecksTest, AnAnimatorNameTheControllerLacksRefusesTheScene) {
  ContentLibrary content;
  ContentErrors errors;
  ASSERT_TRUE(content.open(QV_SOURCE_DIR "/tests/fixtures/scenes/animators", errors));
  addGameSceneChecks(content);
  AssetStore store;
  ASSERT_TRUE(content.loadShared(gameRegistry(), store, errors)) << errors[0].text();
  EXPECT_EQ(content.buildScene(gameRegistry(), store, 0, errors), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].text(),
            "scenes/电梯间.json: 电梯: 电梯代码.动画: controller '电梯' has no trigger 'qq'");
}

TEST(SceneChecksTest, ABrokenControllerFileIsAContentErrorOfTheLoad) {
  namespace fs = std::filesystem;
  const testfs::TempFolder folder{"broken_animator"};
  const fs::path root = folder / "content";
  fs::copy(QV_SOURCE_DIR "/tests/fixtures/scenes/animators", root, fs::copy_options::recursive);
  std::ofstream(root / "animators" / "lift.json") << "{\"states\": [\n  {\"name\": 1}]}";
  ContentLibrary content;
  ContentErrors errors;
  ASSERT_TRUE(content.open(root, errors));
  AssetStore store;
  EXPECT_FALSE(content.loadShared(gameRegistry(), store, errors));
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors[0].text(),
            "animators/lift.json:2: 电梯: states[0]: needs a non-empty string 'name'");
}

TEST(SceneChecksTest, ColliderFarPastTheNavigationGridRefusesTheScene) {
  ContentLibrary content;
  ContentErrors errors;
  ASSERT_TRUE(content.open(QV_SOURCE_DIR "/tests/fixtures/scenes/far_box", errors));
  addGameSceneChecks(content);
  AssetStore store;
  content.loadShared(gameRegistry(), store, errors);
  EXPECT_EQ(content.buildScene(gameRegistry(), store, 0, errors), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].text().find("远处/箱子: navigation: the static colliders span 4.3e+08 m"),
            std::string::npos)
      << errors[0].text();
}

// The linter sees only what addGameLintChecks gathers: every module's checks
// must be in it, not just the first one's.
TEST(SceneChecksTest, GameLintChecksCoverTheItemModule) {
  qv::Run run(gameRegistry(), RunOptions{.echoLog = false});
  GameObject& ladder = run.createObject("梯子");
  ladder.addComponent<梯子数量>();
  LintChecks checks;
  addGameLintChecks(checks);
  ContentErrors errors;
  checks.checkTree(ladder, "scenes/关卡.json", errors);
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors[0].text().find("梯子数量.梯子"), std::string::npos) << errors[0].text();
}

}  // namespace
}  // namespace qv
