#include <gtest/gtest.h>

#include <filesystem>

#include "app/engine_setup.h"
#include "platform/core/run.h"
#include "platform/input/input_system.h"
#include "platform/scene/content_library.h"
#include "platform/ui/register_types.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_system.h"
#include "temp_folder.h"

namespace qv {
namespace {

class ClickCount : public Component {
  QV_TYPE(ClickCount)
 public:
  int clicks = 0;
  void count() { ++clicks; }
};
QV_DEFINE_TYPE(ClickCount, "ClickCount", Component)
void ClickCount::reflect(TypeBuilder<ClickCount>& type) {
  type.action("count", &ClickCount::count);
}

const Registry& registry() {
  static const Registry r = [] {
    Registry reg;
    registerUiTypes(reg);
    reg.add<ClickCount>();
    return reg;
  }();
  return r;
}

// tests/fixtures/menu: a play HUD (a joystick, a run button) under a menu of
// a two-by-two grid, a greyed button, a hidden one, a close button and a
// slider below it.
class MenuFocusTest : public ::testing::Test {
 protected:
  // Before the run: removed once the run and its storage writer have ended.
  testfs::TempFolder data{"menu"};
  qv::Run run{registry(), RunOptions{.echoLog = false}};
  InputSystem* input = nullptr;
  UiSystem* ui = nullptr;

  void SetUp() override {
    ContentLibrary content;
    ContentErrors errors;
    ASSERT_TRUE(content.open(QV_SOURCE_DIR "/tests/fixtures/menu", errors));
    SceneManager& scenes = installEngineSystems(run, std::move(content), data.string());
    ASSERT_TRUE(scenes.loadSceneNow(0));
    input = run.system<InputSystem>();
    ui = run.system<UiSystem>();
    frame();
  }

  void frame() { run.frame(1.0f / 60); }
  // A key or button's press, as the input source gives it.
  void press(MenuCommand command, std::vector<std::string> paths = {}) {
    input->pressBound(paths, command);
    frame();
  }
  // Inactive objects too, which the run's search skips.
  GameObject* findAnywhere(std::string_view path) {
    std::size_t slash = path.find('/');
    for (const auto& root : run.activeScene().roots()) {
      if (root->name() != path.substr(0, slash))
        continue;
      const Transform& t = root->transform();
      for (std::size_t i = 0; i < t.childCount(); ++i) {
        if (t.child(i)->gameObject().name() == path.substr(slash + 1))
          return &t.child(i)->gameObject();
      }
    }
    return nullptr;
  }
  std::string focused() const {
    const GameObject* o = ui->focus().focused();
    return o ? o->name() : "";
  }
  int clicks(const std::string& path) { return run.find(path)->getComponent<ClickCount>()->clicks; }
};

TEST_F(MenuFocusTest, DirectionsMoveToTheNearestLiveButtonAndConfirmClicksIt) {
  EXPECT_EQ(focused(), "") << "no focus before a key asks for one";
  using M = MenuCommand;
  struct Step {
    MenuCommand command;
    const char* focused;
  };
  const Step steps[] = {
      {M::Down, "左上"},                       // the first command only shows the focus, top left
      {M::Right, "右上"}, {M::Right, "右上"},  // nothing further right
      {M::Down, "右下"},  {M::Down, "关闭"},   // past the greyed and the hidden one
      {M::Left, "左下"},  {M::Up, "左上"},
  };
  for (const Step& s : steps) {
    press(s.command);
    EXPECT_EQ(focused(), s.focused) << "after command " << int(s.command);
  }
  // The run button's own key confirms in the menu and presses nothing under it.
  press(M::Confirm, {"HUD/跑"});
  EXPECT_EQ(clicks("菜单/左上"), 1);
  EXPECT_EQ(clicks("HUD/跑"), 0);

  // Left and right move a focused slider; up leaves it.
  const Slider& volume = *run.find("菜单/音量")->getComponent<Slider>();
  for (MenuCommand c : {M::Down, M::Right, M::Down, M::Down, M::Left, M::Left, M::Right})
    press(c);
  EXPECT_EQ(focused(), "音量");
  EXPECT_NEAR(volume.value(), 0.9f, 1e-5f);
  press(M::Confirm);
  EXPECT_NEAR(volume.value(), 0.9f, 1e-5f) << "confirm does not drop it where a pointer would";
  press(M::Up);
  EXPECT_EQ(focused(), "关闭");
}

TEST_F(MenuFocusTest, TheHudIsNoMenuAndAFocusMovesIntoTheNextMenuThatOpens) {
  press(MenuCommand::Down);
  press(MenuCommand::Right);
  GameObject* menu = run.find("菜单");
  menu->setActive(false);
  frame();
  EXPECT_EQ(focused(), "");
  // Over the HUD alone the key is its own again.
  press(MenuCommand::Confirm, {"HUD/跑"});
  EXPECT_EQ(clicks("HUD/跑"), 1);

  menu->setActive(true);
  frame();
  EXPECT_EQ(focused(), "左上") << "a focus that showed comes back in the menu, from its start";

  // A panel inside the canvas gives way to another: the focus follows.
  press(MenuCommand::Right);
  run.find("菜单/右上")->setActive(false);
  frame();
  EXPECT_EQ(focused(), "左上");
}

// Buttons over the world while the player walks (the tutorial's way back)
// are no menu: the walking keys and Return stay the player's. The same
// buttons are one once nothing under them takes input, or a backdrop hides
// play.
TEST_F(MenuFocusTest, ButtonsOverLivePlayAreNoMenu) {
  struct Case {
    const char* what;
    bool backdrop, hud, dialog;
    bool menu;
    const char* focus;
  };
  const Case cases[] = {
      {"a backdrop over the HUD", true, true, false, true, "左上"},
      {"buttons over the walking HUD", false, true, false, false, ""},
      {"buttons with the HUD hidden", false, false, false, true, "左上"},
      {"a dialog panel in the HUD's own canvas", false, true, true, true, "好"},
  };
  GameObject* backdrop = run.find("菜单/底");
  GameObject* hud = run.find("HUD");
  GameObject* dialog = findAnywhere("HUD/对话");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    backdrop->setActive(c.backdrop);
    hud->setActive(c.hud);
    dialog->setActive(c.dialog);
    frame();
    EXPECT_EQ(ui->menuShown(), c.menu);
    int before = c.hud ? clicks("HUD/跑") : 0;
    press(MenuCommand::Down);
    EXPECT_EQ(focused(), c.focus);
    if (c.hud) {
      press(MenuCommand::Confirm, {"HUD/跑"});
      EXPECT_EQ(clicks("HUD/跑") - before, c.menu ? 0 : 1) << "the key's own button under no menu";
    }
    input->fingerDown(0, {20, 1000});
    frame();
    input->fingerUp(0, {20, 1000});
    frame();
  }
}

TEST_F(MenuFocusTest, AFingerOrTheMouseHidesTheFocusUntilTheNextKey) {
  press(MenuCommand::Down);
  press(MenuCommand::Right);
  input->fingerDown(InputSystem::kMouseFinger, {20, 1000});
  frame();
  EXPECT_EQ(focused(), "");
  input->fingerUp(InputSystem::kMouseFinger, {20, 1000});
  frame();
  press(MenuCommand::Down);
  EXPECT_EQ(focused(), "右上") << "shown again where it was";
}

// Esc or Start opening a menu: its first button shows focused at once.
TEST_F(MenuFocusTest, AMenuOpenedByTheKeysShowsItsFocusAtOnce) {
  GameObject* menu = run.find("菜单");
  menu->setActive(false);
  frame();
  input->keysUsed();
  menu->setActive(true);
  frame();
  EXPECT_EQ(focused(), "左上");

  input->fingerDown(0, {20, 1000});
  frame();
  menu->setActive(false);
  frame();
  menu->setActive(true);
  frame();
  EXPECT_EQ(focused(), "") << "not after a finger";
}

}  // namespace
}  // namespace qv
