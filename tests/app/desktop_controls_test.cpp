#include "app/desktop_controls.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "app/engine_setup.h"
#include "app/game_registry.h"
#include "app/pause_menu.h"
#include "items/password_door_settings.h"
#include "platform/input/detail/sdl_input_source.h"
#include "platform/input/input_system.h"
#include "platform/render/font_face.h"
#include "platform/scene/content_library.h"
#include "platform/scene/scene_manager.h"
#include "platform/storage/preferences.h"
#include "platform/ui/strings.h"
#include "platform/ui/text.h"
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
  // R takes a new action and Q ends with none, while E, absent from this table, keeps the one from
  // the content.
  prefs->setString(kBindingsPreference, R"({"keys": {"R": "run", "Q": ""}})");
  InputBindings bindings = loadBindings(run, QV_SOURCE_DIR "/content");
  ASSERT_NE(bindings.forKey(SDL_SCANCODE_R), nullptr);
  EXPECT_EQ(bindings.forKey(SDL_SCANCODE_R)->name, "run");
  EXPECT_EQ(bindings.forKey(SDL_SCANCODE_Q), nullptr);
  ASSERT_NE(bindings.forKey(SDL_SCANCODE_E), nullptr) << "what the player's table leaves alone";
  EXPECT_EQ(bindings.forKey(SDL_SCANCODE_E)->name, "interact");
}

// A string table or the key table reached through a link, at the file or at
// its folder, is refused like any content file linked out of the folder.
TEST_F(DesktopControlsTest, TablesLinkedOutOfTheContentFolderAreRefused) {
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    const char* link;    // in the content folder
    const char* target;  // outside it
  };
  const Case cases[] = {
      {"a linked table", "strings/en.json", "outside/en.json"},
      {"a linked strings folder", "strings", "outside"},
      {"a linked key table", "input/bindings.json", "outside/bindings.json"},
      {"a linked input folder", "input", "outside"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path root = data / "links";
    fs::remove_all(root);
    fs::create_directories(root / "content/strings");
    fs::create_directories(root / "content/input");
    fs::create_directories(root / "outside");
    std::ofstream(root / "outside/en.json") << R"({"strings": {"开始": "SECRET"}})";
    std::ofstream(root / "outside/bindings.json") << R"({"keys": {"R": "secret"}})";
    fs::remove_all(root / "content" / c.link);
    fs::create_symlink(root / c.target, root / "content" / c.link);

    StringTables tables;
    ContentErrors errors;
    tables.load(root / "content", errors);
    EXPECT_EQ(tables.table("en"), nullptr);
    InputBindings bindings = loadBindings(run, (root / "content").string());
    EXPECT_EQ(bindings.forKey(SDL_SCANCODE_R), nullptr);
    bool strings = std::string(c.link).starts_with("strings");
    if (strings) {
      ASSERT_FALSE(errors.empty());
      EXPECT_NE(errors[0].text().find("strings/"), std::string::npos) << errors[0].text();
      EXPECT_NE(errors[0].text().find("symbolic link"), std::string::npos) << errors[0].text();
    } else {
      EXPECT_TRUE(run.log().contains("input/bindings.json ("));
    }
  }
}

TEST_F(DesktopControlsTest, TheWindowIsRecalledAsLeftAndADamagedSizeIsNot) {
  EXPECT_FALSE(recallWindow(run).has_value());
  rememberWindow(run, 800, 600, true);
  std::optional<WindowMemory> last = recallWindow(run);
  ASSERT_TRUE(last.has_value());
  EXPECT_EQ(last->width, 800);
  EXPECT_EQ(last->height, 600);
  EXPECT_TRUE(last->fullscreen);

  // The height of 600 is still stored, but one bad side is enough to drop the whole memory.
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

  // The same controls object carries on from the title into the level, so what the pause key does
  // has to follow the scene that is loaded now.
  ASSERT_TRUE(scenes.loadSceneNow(scenes.content().buildList().indexOf("主线1")));
  frames(10);
  PauseControl& pause = *run.system<PauseControl>();
  desktop.pauseOrBack();
  frames(1);
  EXPECT_TRUE(pause.isOpen());
  desktop.pauseOrBack();
  frames(1);
  EXPECT_FALSE(pause.isOpen());

  // Sends a left press and returns whether the pointer is held afterwards. That is the source's
  // state, not the click's own effect, so a capture left from an earlier click would also give
  // true.
  auto click = [&](int x, int yFromTop) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = yFromTop;
    desktop.handleEvent(e);
    return source.pointerCaptured();
  };
  // Heights are written from the bottom and turned round: 1080 - 1000 gives 80 from the top. This
  // check comes first because it needs a pointer that is still free.
  EXPECT_FALSE(click(1580, 1080 - 1000)) << "the backpack button";
  EXPECT_TRUE(click(300, 1080 - 300)) << "the joystick";
  // Lets go of the pointer the joystick click took; otherwise the next check would pass even if a
  // click on the world did nothing.
  desktop.setCaptured(false);
  EXPECT_TRUE(click(1300, 540)) << "the world";
}

// In a level: a panel with buttons that opens over play frees the pointer
// and gives it back as it closes; each marker a key presses carries that key,
// as bound now, a controller's glyph after a pad press, and nothing on touch.
class DesktopInALevelTest : public DesktopControlsTest {
 protected:
  SceneManager* scenes = nullptr;
  InputSystem* input = nullptr;
  std::unique_ptr<SdlInputSource> source;
  std::unique_ptr<DesktopControls> desktop;

  void SetUp() override {
    DesktopControlsTest::SetUp();
    scenes = run.system<SceneManager>();
    scenes->setDeterministic(true);
    installGameSystems(run);
    ContentErrors shared;
    scenes->loadShared(shared);
    input = run.system<InputSystem>();
    source = std::make_unique<SdlInputSource>(*input);
    source->setBindings(loadBindings(run, QV_SOURCE_DIR "/content"));
    desktop = std::make_unique<DesktopControls>(run, *source);
    ASSERT_TRUE(scenes->loadSceneNow(scenes->content().buildList().indexOf("主线1")));
    frames(10);
  }
  void TearDown() override {
    desktop.reset();
    DesktopControlsTest::TearDown();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      if (desktop) {
        desktop->followMenus();
        desktop->showKeys();
      }
      run.frame(1.0f / 60);
    }
  }
  GameObject& root(std::string_view name) {
    for (const auto& r : run.activeScene().roots()) {
      if (r->name() == name)
        return *r;
    }
    throw std::runtime_error("no root " + std::string(name));
  }
  // The label under 画布/标记1, and what it shows ("" when hidden).
  std::string markerKey() {
    GameObject* label = nullptr;
    const Transform& marker = root("画布").transform();
    for (std::size_t i = 0; i < marker.childCount(); ++i) {
      GameObject& o = marker.child(i)->gameObject();
      if (o.name() != "标记1")
        continue;
      for (std::size_t k = 0; k < o.transform().childCount(); ++k) {
        if (o.transform().child(k)->gameObject().name() == KeyHints::kLabelName)
          label = &o.transform().child(k)->gameObject();
      }
    }
    if (!label || !label->activeSelf())
      return "";
    return label->transform().child(0)->gameObject().getComponent<Text>()->text;
  }
  void event(Uint32 type, auto fill) {
    SDL_Event e{};
    e.type = type;
    fill(e);
    desktop->handleEvent(e);
    source->handleEvent(e);
  }
};

TEST_F(DesktopInALevelTest, APanelWithButtonsFreesThePointerUntilItCloses) {
  desktop->setCaptured(true);
  frames(2);
  ASSERT_TRUE(source->pointerCaptured()) << "walking: play has the pointer";
  // The keypad as the interact key opens it: its panel up, the HUD hidden.
  const Transform& room = root("F房").transform();
  密码门设置* keypad = nullptr;
  for (std::size_t i = 0; i < room.childCount() && !keypad; ++i)
    keypad = room.child(i)->gameObject().getComponent<密码门设置>();
  ASSERT_NE(keypad, nullptr);
  keypad->显示(&root("画布"));
  frames(2);
  EXPECT_FALSE(source->pointerCaptured()) << "the keypad's buttons take clicks";
  event(SDL_MOUSEBUTTONDOWN, [](SDL_Event& e) {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 300;
    e.button.y = 540;
  });
  frames(1);
  EXPECT_FALSE(source->pointerCaptured()) << "a click beside the panel leaves it free";
  keypad->退出();
  frames(2);
  EXPECT_TRUE(source->pointerCaptured()) << "closed: back to play";
}

TEST_F(DesktopInALevelTest, MarkersCarryTheirBoundKey) {
  const Transform& hud = root("画布").transform();
  GameObject* first = nullptr;
  for (std::size_t i = 0; i < hud.childCount() && !first; ++i) {
    if (hud.child(i)->gameObject().name() == "标记1")
      first = &hud.child(i)->gameObject();
  }
  ASSERT_NE(first, nullptr);
  first->setActive(true);
  struct Step {
    const char* what;
    std::function<void()> act;
    const char* shown;
  };
  const Step steps[] = {
      {"a key pressed",
       [&] { event(SDL_KEYDOWN, [](SDL_Event& e) { e.key.keysym.scancode = SDL_SCANCODE_W; }); },
       "E"},
      {"rebound to G",
       [&] {
         prefs->setString(kBindingsPreference, R"({"keys": {"G": "interact", "E": ""}})");
         source->setBindings(loadBindings(run, QV_SOURCE_DIR "/content"));
       },
       "G"},
      {"a pad button pressed",
       [&] {
         event(SDL_CONTROLLERBUTTONDOWN,
               [](SDL_Event& e) { e.cbutton.button = SDL_CONTROLLER_BUTTON_DPAD_UP; });
       },
       "Ａ"},
      {"a finger on the screen",
       [&] {
         input->fingerDown(0, {1500, 500});
       },
       ""},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act();
    frames(2);
    EXPECT_EQ(markerKey(), s.shown);
  }
}

}  // namespace
}  // namespace qv::test

// A pad button's label is drawn in the game's own face: a glyph it lacks
// would show as an empty box beside the action.
TEST(PadGlyphs, EveryButtonsLabelIsInTheGameFont) {
  qv::FontFace face;
  std::string error;
  ASSERT_TRUE(face.open("", error)) << error;
  for (int b = SDL_CONTROLLER_BUTTON_A; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
    const std::string label = qv::controllerGlyph(SDL_GameControllerButton(b));
    for (std::size_t i = 0; i < label.size();) {
      const std::uint32_t cp = qv::nextCodepoint(label, i);
      EXPECT_TRUE(face.covers(cp)) << label << " (button " << b << ") U+" << std::hex << cp;
    }
  }
}
