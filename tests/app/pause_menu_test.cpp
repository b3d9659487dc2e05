/*
 * Steps a real run of the game frame by frame and checks what pausing does to its clocks, its
 * panels and its quit flag. SetUp installs the engine and game systems, then loads the shared
 * content and a level, so each test starts a few frames into play. The tests press buttons by
 * object path and look panels up by name to see which are up. An effect shows only once frames()
 * or press() has stepped the run, so the frame counts between a press and its check matter.
 */
#include "app/pause_menu.h"
#include "app/portrait_notice.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/engine_setup.h"
#include "app/game_registry.h"
#include "app/windowed_game.h"
#include "platform/input/input_system.h"
#include "platform/render/detail/gl_window.h"
#include "platform/scene/content_library.h"
#include "platform/scene/scene_manager.h"
#include "platform/storage/preferences.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"
#include "temp_folder.h"

namespace qv::test {
namespace {

// The first level of the game's own content, paused and resumed from the
// menu's own buttons.
class PauseMenuTest : public ::testing::Test {
 protected:
  // Before the run: removed once the run and its storage writer have ended.
  testfs::TempFolder data{"pause"};
  qv::Run run{gameRegistry(), RunOptions{.echoLog = false}};
  SceneManager* scenes = nullptr;
  PauseControl* menu = nullptr;

  void SetUp() override {
    ContentLibrary content;
    ContentErrors errors;
    ASSERT_TRUE(content.open(QV_SOURCE_DIR "/content", errors));
    scenes = &installEngineSystems(run, std::move(content), data.string(), nullptr);
    scenes->setDeterministic(true);
    installGameSystems(run);
    menu = run.system<PauseControl>();
    ContentErrors shared;
    scenes->loadShared(shared);
    ASSERT_TRUE(scenes->loadSceneNow(scenes->content().buildList().indexOf("主线1")));
    frames(10);
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i)
      run.frame(1.0f / 60);
  }
  // The press is only scripted here; the frame that follows lets the run act on it. Effects that
  // need longer get more frames from the caller.
  void press(const std::string& path) {
    run.system<InputSystem>()->scriptPress(path);
    frames(1);
  }
};

TEST_F(PauseMenuTest, TheMenuStopsGameTimeUntilResumed) {
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(menu->open(run));
  double pausedAt = run.time().time;
  // The unscaled clock is the control: it must go on while the scaled one stands still, which
  // tells a pause from a run that is not being stepped.
  double unscaledAt = run.time().unscaledTime;
  frames(30);
  EXPECT_EQ(run.time().time, pausedAt);
  EXPECT_GT(run.time().unscaledTime, unscaledAt);
  ASSERT_NE(run.find("暂停菜单"), nullptr);

  // The settings panel opened from the menu sets time going on its way out;
  // the menu still holds it.
  press("暂停菜单/设置");
  frames(1);
  ASSERT_NE(run.find("设置画布"), nullptr);
  press("设置画布/返回");
  EXPECT_EQ(run.find("设置画布"), nullptr);
  frames(5);
  EXPECT_EQ(run.time().time, pausedAt);

  press("暂停菜单/继续");
  EXPECT_FALSE(menu->isOpen());
  frames(30);
  // No game time passed under the menu, so pausedAt is still the base. Thirty frames of 1/60 s
  // make 0.5 s, and the 0.05 s margin is three frames, which leaves room for the frame of the
  // press itself.
  EXPECT_NEAR(run.time().time - pausedAt, 30.0 / 60, 0.05);
  EXPECT_EQ(run.find("暂停菜单"), nullptr);
}

TEST_F(PauseMenuTest, BackToTheTitleGivesTimeBackAndTheTitleHasNoMenu) {
  ASSERT_TRUE(menu->open(run));
  press("暂停菜单/回到标题");
  frames(5);
  EXPECT_EQ(scenes->activeSceneName(), "标题");
  EXPECT_FALSE(menu->isOpen());
  EXPECT_EQ(run.time().timeScale, 1);
  EXPECT_FALSE(menu->open(run));
}

TEST_F(PauseMenuTest, QuitIsTheRunsQuit) {
  ASSERT_TRUE(menu->open(run));
  press("暂停菜单/退出");
  EXPECT_TRUE(run.quitRequested());
}

TEST_F(PauseMenuTest, APortraitScreenAsksForLandscapeWithTheLevelPausedBehind) {
  InputSystem& input = *run.system<InputSystem>();
  input.setScreenSize(720, 1280);
  frames(2);
  EXPECT_EQ(run.find("横屏提示"), nullptr) << "upright play, unless the player wants landscape";
  EXPECT_FALSE(menu->isOpen());
  run.system<Preferences>()->setInt(PortraitNotice::kLandscapeOnly, 1);
  frames(2);
  ASSERT_NE(run.find("横屏提示"), nullptr);
  EXPECT_EQ(run.system<UiSystem>()->canvases().back()->gameObject().name(), "横屏提示")
      << "drawn over everything";
  EXPECT_TRUE(menu->isOpen());
  double pausedAt = run.time().time;
  frames(10);
  EXPECT_EQ(run.time().time, pausedAt);

  input.setScreenSize(1280, 720);
  frames(2);
  EXPECT_EQ(run.find("横屏提示"), nullptr);
  EXPECT_TRUE(menu->isOpen()) << "the menu waits for the player to resume";
  press("暂停菜单/继续");

  // The window's own size, under SDL's offscreen driver.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::string error;
  if (!GlWindow::open({.width = 8, .height = 8, .hidden = true, .vsync = false}, error))
    GTEST_SKIP() << "no GL context on this machine: " << error;
  WindowOptions o;
  // 90 by 160 is upright, while the last size set by hand was 1280 by 720, so the notice can only
  // come back through the window's own size. The landscape preference is still 1 from above.
  o.width = 90;
  o.height = 160;
  o.contentDir = QV_SOURCE_DIR "/content";
  o.frames = 3;
  EXPECT_EQ(runWindowed(run, o), 0);
  EXPECT_NE(run.find("横屏提示"), nullptr);
  EXPECT_TRUE(menu->isOpen());
}

}  // namespace
}  // namespace qv::test
