/*
 * Feeds faulty content to the game's scene checks and expects a refusal whose error tells where
 * the fault is. Most tests open a content folder, add the checks, load the shared assets and then
 * build scene 0, which must give nullptr. One errors object collects from all these steps, so a
 * count of one also shows that the earlier steps reported nothing. One test stops at the load, and
 * the last runs the lint checks on an object made in code.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/game_registry.h"
#include "items/ladder_count.h"
#include "platform/core/run.h"
#include "platform/render/gltf_fixture.h"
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

// The arm model of the render tests has clips "bend" and "lift".
TEST(SceneChecksTest, AClipAStatePlaysThatTheModelLacksRefusesTheScene) {
  const testfs::TempFolder dir{"model_clips"};
  std::filesystem::path root = dir.path();
  // std::ofstream does not create folders, so they must exist before the first write.
  for (const char* sub : {"assets", "scenes", "animators", "models"})
    std::filesystem::create_directories(root / sub);
  std::filesystem::copy_file(QV_SOURCE_DIR "/tests/fixtures/scenes/animators/project.json",
                             root / "project.json");
  auto write = [&](const char* name, const std::string& text) {
    // Binary mode, since the model's bytes go through here as well and must not be changed by
    // newline translation.
    std::ofstream(root / name, std::ios::binary) << text;
  };
  std::vector<std::uint8_t> arm = test::GltfFixture::arm().glb();
  write("models/arm.glb", std::string(arm.begin(), arm.end()));
  write("build.json", R"({"scenes": ["臂"]})");
  write("assets/models.json", R"({"assets": [
    {"type": "SkinnedModel", "name": "臂", "file": "models/arm.glb"},
    {"type": "AnimatorController", "name": "臂动作", "definition": "arm.json"}]})");
  // The arm has bend but not run, so only the second state is at fault and a single error is
  // expected.
  write("animators/arm.json", R"({"states": [{"name": "弯", "clip": "bend"},
                                             {"name": "跑", "clip": "run"}]})");
  // The Animator sits on the parent and the model on its child, so the check has to link the two;
  // the error is reported at the child, 臂/外形.
  write("scenes/臂.json", R"({"scene": "臂", "objects": [
    {"name": "臂", "components": [{"type": "Animator", "controller": "臂动作"}],
     "children": [{"name": "外形", "components": [{"type": "SkinnedMeshRenderer", "model": "臂"}]}]}]})");
  ContentLibrary content;
  ContentErrors errors;
  ASSERT_TRUE(content.open(root, errors));
  addGameSceneChecks(content);
  AssetStore store;
  // The streamed message is evaluated only when the assertion fails, so errors[0] is not read on
  // success, when the list is empty.
  ASSERT_TRUE(content.loadShared(gameRegistry(), store, errors)) << errors[0].text();
  EXPECT_EQ(content.buildScene(gameRegistry(), store, 0, errors), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].text(),
            "scenes/臂.json: 臂/外形: SkinnedMeshRenderer.model: controller '臂动作', state '跑' "
            "plays clip 'run', which models/arm.glb lacks");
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
  // Works on a copy, so the fixture that the test above uses stays whole.
  fs::copy(QV_SOURCE_DIR "/tests/fixtures/scenes/animators", root, fs::copy_options::recursive);
  std::ofstream(root / "animators" / "lift.json") << "{\"states\": [\n  {\"name\": 1}]}";
  ContentLibrary content;
  ContentErrors errors;
  ASSERT_TRUE(content.open(root, errors));
  // No scene checks are added here: the fault has to surface from loadShared itself.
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
  // The component is added without setting its fields, and the error must name its field 梯子.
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
