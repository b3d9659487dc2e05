#include "app/desktop_controls.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/engine_setup.h"
#include "app/game_registry.h"
#include "app/pause_menu.h"
#include "platform/input/sdl_input_source.h"
#include "platform/scene/content_library.h"
#include "platform/scene/scene_manager.h"
#include "platform/storage/preferences.h"
#include "temp_folder.h"

namespace qv::test {
namespace {

// The game's content and a preferences store of the test's own.
class DesktopControlsTest : public ::testing::Test {
 protected:
  // Before the run: removed once the run and its storage writer have ended.
  testfs::TempFolder data{"desktop"};
  qv::Run run{gameRegistry(), RunOptions{.echoLog = false}};
  Preferences* prefs = nullptr;

  void SetUp() override {
    ContentLibrary content;
    ContentErrors errors;
    ASSERT_TRUE(content.open(QV_SOURCE_DIR "/content", errors));
    installEngineSystems(run, std::move(content), data.string(), nullptr);
    prefs = run.system<Preferences>();
    ASSERT_NE(prefs, nullptr);
  }
};

TEST_F(DesktopControlsTest, APlayersTableInThePreferencesGoesOverTheContentsOne) {
  prefs->setString(kBindingsPreference, R"({"keys": {"R": "run", "Q": ""}})");
  InputBindings bindings = loadBindings(run, QV_SOURCE_DIR "/content");
  ASSERT_NE(bindings.forKey(SDL_SCANCODE_R), nullptr);
  EXPECT_EQ(bindings.forKey(SDL_SCANCODE_R)->name, "run");
  EXPECT_EQ(bindings.forKey(SDL_SCANCODE_Q), nullptr);
  ASSERT_NE(bindings.forKey(SDL_SCANCODE_E), nullptr) << "what the player's table leaves alone";
  EXPECT_EQ(bindings.forKey(SDL_SCANCODE_E)->name, "interact");
}

TEST_F(DesktopControlsTest, TheWindowIsRecalledAsLeftAndADamagedSizeIsNot) {
  EXPECT_FALSE(recallWindow(run).has_value());
  rememberWindow(run, 800, 600, true);
  std::optional<WindowMemory> last = recallWindow(run);
  ASSERT_TRUE(last.has_value());
  EXPECT_EQ(last->width, 800);
  EXPECT_EQ(last->height, 600);
  EXPECT_TRUE(last->fullscreen);

  prefs->setInt("窗口宽", -4);
  EXPECT_FALSE(recallWindow(run).has_value());
}

// The title has nothing to pause: the pause key closes its panel there. In a
// level it opens the menu and closes it. A click on the world or on the
// touch-only joystick (not drawn for the mouse) takes the pointer, a click
// on a button does not.
TEST_F(DesktopControlsTest, ThePauseKeyAndTheMouseOnTheTitleAndInALevel) {
  SceneManager& scenes = *run.system<SceneManager>();
  scenes.setDeterministic(true);
  installGameSystems(run);
  ContentErrors shared;
  scenes.loadShared(shared);
  InputSystem& input = *run.system<InputSystem>();
  SdlInputSource source(input);
  source.setBindings(loadBindings(run, QV_SOURCE_DIR "/content"));
  DesktopControls desktop(run, source);
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i)
      run.frame(1.0f / 60);
  };

  ASSERT_TRUE(scenes.loadSceneNow(0));
  frames(5);
  input.scriptPress("界面/主菜单/设置");
  frames(2);
  ASSERT_NE(run.find("设置画布"), nullptr);
  desktop.pauseOrBack();
  frames(2);
  EXPECT_EQ(run.find("设置画布"), nullptr);

  ASSERT_TRUE(scenes.loadSceneNow(scenes.content().buildList().indexOf("主线1")));
  frames(10);
  PauseControl& pause = *run.system<PauseControl>();
  desktop.pauseOrBack();
  frames(1);
  EXPECT_TRUE(pause.isOpen());
  desktop.pauseOrBack();
  frames(1);
  EXPECT_FALSE(pause.isOpen());

  auto click = [&](int x, int yFromTop) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = yFromTop;
    desktop.handleEvent(e);
    return source.pointerCaptured();
  };
  EXPECT_FALSE(click(1580, 1080 - 1000)) << "the backpack button";
  EXPECT_TRUE(click(300, 1080 - 300)) << "the joystick";
  desktop.setCaptured(false);
  EXPECT_TRUE(click(1300, 540)) << "the world";
}

}  // namespace
}  // namespace qv::test
