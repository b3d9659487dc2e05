/*
 * Tests the debug overlay and the scene reload on a scratch copy of a small scene, so the scene
 * file can be edited on disk. The fixture copies the content, opens it in a new run, adds both
 * tools and loads the first scene. One test compares the overlay's text with known poses and frame
 * times; the other rewrites the file, reloads and checks what changed and what was kept.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/debug_overlay.h"
#include "app/engine_setup.h"
#include "app/live_reload.h"
#include "platform/physics/register_types.h"
#include "platform/render/register_types.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/register_types.h"
#include "temp_folder.h"

namespace qv::test {
namespace {

// Puts the player back at the level's start on its first frame, the way the
// save restore of a level does.
class Restorer : public Component {
  QV_TYPE(Restorer)
 public:
  // If a reload placed the player before this ran, the player would end at x 0 instead of the kept
  // 2.
  void start() override { transform().setPosition({0, 1, 0}); }
};
QV_DEFINE_TYPE(Restorer, "Restorer", Component)
void Restorer::reflect(TypeBuilder<Restorer>&) {}

const Registry& devRegistry() {
  // Built on the first call and kept until the program ends, so it outlives each test's run.
  static const Registry r = [] {
    Registry reg;
    registerUiTypes(reg);
    registerPhysicsTypes(reg);
    registerRenderTypes(reg);
    reg.add<Restorer>();
    return reg;
  }();
  return r;
}

class DevToolsTest : public ::testing::Test {
 protected:
  // Declared before sceneFile, whose initialiser uses it.
  testfs::TempFolder dir{"dev"};
  std::filesystem::path sceneFile = dir / "content" / "scenes" / "房间.json";
  std::unique_ptr<qv::Run> run;
  DebugOverlay* overlay = nullptr;
  LiveReload* reloader = nullptr;

  void SetUp() override {
    std::filesystem::copy(QV_SOURCE_DIR "/tests/fixtures/scenes/reload", dir / "content",
                          std::filesystem::copy_options::recursive);
    run = std::make_unique<qv::Run>(devRegistry(), RunOptions{.echoLog = false});
    ContentLibrary content;
    ContentErrors errors;
    ASSERT_TRUE(content.open(dir / "content", errors));
    SceneManager& scenes = installEngineSystems(*run, std::move(content), dir / "data");
    // The run owns both tools; these pointers are good only until TearDown() resets it.
    overlay = &run->addSystem(std::make_unique<DebugOverlay>());
    reloader = &run->addSystem(std::make_unique<LiveReload>());
    ASSERT_TRUE(scenes.loadShared(errors));
    ASSERT_TRUE(scenes.loadSceneNow(0));
    // Lets the first-frame start() calls pass, so they can't undo a pose a test sets afterwards.
    step(2);
  }
  // The run ends before its folder goes.
  void TearDown() override { run.reset(); }

  void step(int frames) {
    for (int i = 0; i < frames; ++i)
      run->frame(1.0f / 60);
  }
  // Returns the file's text with the first match replaced and leaves the file as it is. It reads
  // the disk each time, so a second edit builds on the first one written.
  std::string edited(const std::string& from, const std::string& to) {
    std::ifstream in(sceneFile);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before a
  // reload reads it.
  void writeScene(const std::string& text) { std::ofstream(sceneFile, std::ios::binary) << text; }
  // Looked up on each call, since a reload can replace the object; don't hold the reference across
  // one.
  Transform& player() { return run->find("角色")->transform(); }
};

TEST_F(DevToolsTest, OverlayTellsPlaceFacingFrameTimeSceneAndTheObjectAhead) {
  EXPECT_EQ(DebugOverlay::describe(*run, 1.0f / 60),
            "scene 房间 (0)\n"
            "position 0.00 1.00 0.00\n"
            "facing yaw 0.0 pitch 0.0\n"
            "frame 16.7 ms (60 fps)\n"
            "crosshair 墙 (4.50 m)");
  // Turned 90 degrees, the player no longer faces the wall. A frame of 0.05 s reads as 50.0 ms,
  // and 1 / 0.05 gives 20 fps.
  player().setEulerAngles({0, 90, 0});
  std::string turned = DebugOverlay::describe(*run, 0.05f);
  EXPECT_NE(turned.find("facing yaw 90.0 pitch 0.0\nframe 50.0 ms (20 fps)\ncrosshair nothing"),
            std::string::npos)
      << turned;

  overlay->toggle();
  step(2);
  GameObject* label = run->find("F3 调试信息/文字");
  ASSERT_NE(label, nullptr);
  // Searching back from position 0 can match only at the start, so this tests the prefix and
  // leaves out the lines that vary.
  EXPECT_EQ(label->getComponent<Text>()->text.rfind("scene 房间 (0)\nposition", 0), 0u);
  overlay->toggle();
  step(1);
  EXPECT_EQ(run->find("F3 调试信息"), nullptr) << "hidden, it leaves nothing in the scene";
}

TEST_F(DevToolsTest, ReloadReadsTheSceneFromDiskAndKeepsThePlayersPlace) {
  // Unlike the starting pose of x 0, z 0 and yaw 0, so finding these values after the reload shows
  // they were carried over.
  player().setPosition({2, 1, 1});
  player().setEulerAngles({0, 30, 0});
  run->find("角色/空")->transform().setLocalEulerAngles({10, 0, 0});
  // The match includes the closing brace, so the replacement can end the lamp's object and add a
  // sibling after it.
  writeScene(edited(R"("position": [0, 3, 0]})",
                    R"("position": [0, 4, 0]}, {"name": "新箱子", "position": [1, 0, 0]})"));
  ASSERT_TRUE(reloader->reload(*run));
  step(1);
  EXPECT_NE(run->find("新箱子"), nullptr);
  EXPECT_FLOAT_EQ(run->find("灯")->transform().position().y, 4);
  Vec3 p = player().position();
  EXPECT_FLOAT_EQ(p.x, 2);
  EXPECT_FLOAT_EQ(p.z, 1);
  EXPECT_NEAR(player().eulerAngles().y, 30, 1e-3);
  EXPECT_NEAR(run->find("角色/空")->transform().localEulerAngles().x, 10, 1e-3);

  // A broken edit keeps the scene that runs, with the player where they are.
  writeScene(edited(R"("name": "灯")", R"("name": "灯", "colour": 1)"));
  // The text is still valid JSON; the added key is what gets it refused.
  EXPECT_FALSE(reloader->reload(*run));
  step(1);
  EXPECT_NE(run->find("新箱子"), nullptr);
  EXPECT_FLOAT_EQ(player().position().x, 2);
}

}  // namespace
}  // namespace qv::test
