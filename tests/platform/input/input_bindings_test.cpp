/*
 * Feeds hand-made SDL events through an SdlInputSource holding a parsed bindings table, and checks
 * what reaches the InputSystem. An event goes to handleEvent, pump and run.frame then carry it
 * into the frame, and the resulting pointer commands are sorted into presses, releases and menu
 * commands. Actions fired are collected separately from the source. Other tests ask InputBindings
 * directly, after one table is read over another or after the game's own content table is read.
 * Reading reports faults by adding to a list of strings, so tests check that list as well as the
 * bindings.
 */
#include "platform/input/detail/input_bindings.h"

#include <gtest/gtest.h>

#include "platform/core/content_files.h"
#include "platform/core/run.h"
#include "platform/input/detail/sdl_input_source.h"
#include "platform/input/input_system.h"

namespace qv {
namespace {

// Uses EXPECT rather than ASSERT because ASSERT returns without a value, which a function with a
// result can't do. Binding faults go to errors and are left for the caller to judge.
InputBindings readBindings(std::string_view text, std::vector<std::string>& errors) {
  JsonValue table;
  JsonParseError parseError;
  EXPECT_TRUE(parseJson(text, table, parseError)) << parseError.message;
  InputBindings bindings;
  bindings.read(table, "bindings.json", errors);
  return bindings;
}

// Covers the shapes an action can take: one button, several, or none. E and the controller's a
// share an action, but only a has a menu command as well, and Up is bound in the menu alone.
constexpr std::string_view kTable = R"({
  "actions": {"run": ["hud/run"], "interact": ["hud/mark1", "hud/doc"], "pause": []},
  "keys": {"Left Shift": "run", "E": "interact", "Escape": "pause"},
  "controller": {"a": "interact", "start": "pause"},
  "walk": {"W": "forward"},
  "menu": {"keys": {"Return": "confirm", "Up": "up"}, "controller": {"a": "confirm", "dpdown": "down"}}
})";

class InputBindingsTest : public ::testing::Test {
 protected:
  Registry registry;
  qv::Run run{registry, RunOptions{.echoLog = false}};
  // Members are built in the order written: the input system needs the run, and the source needs
  // the input system. The size 1000 by 500 is what the captured mouse's positions are reckoned
  // from.
  InputSystem& input = installInput(run, 1000, 500);
  SdlInputSource source{input};

  // code is a scancode for key events and a controller button for all others; repeat matters only
  // for keys.
  void event(Uint32 type, int code, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_KEYDOWN || type == SDL_KEYUP) {
      e.key.type = type;
      e.key.repeat = repeat;
      e.key.keysym.scancode = SDL_Scancode(code);
    } else {
      e.cbutton.type = type;
      e.cbutton.button = Uint8(code);
    }
    source.handleEvent(e);
  }
  // The buttons the frame's bound presses would try, in order.
  std::vector<std::vector<std::string>> pressedThisFrame() {
    // pump must come before the frame, so that what the source makes of its devices is there for
    // the frame to take up. The commands are read afterwards, as they belong to that one frame.
    source.pump(1.0f / 60);
    run.frame(1.0f / 60);
    std::vector<std::vector<std::string>> pressed;
    menus.clear();
    released.clear();
    for (const PointerCommand& c : input.pointerCommands()) {
      // Releases are set aside first, so whatever is left must be a bound press.
      if (c.kind == PointerCommand::ReleaseBound) {
        released.push_back(c.paths);
        continue;
      }
      EXPECT_EQ(c.kind, PointerCommand::PressBound);
      pressed.push_back(c.paths);
      menus.push_back(c.menu);
    }
    return pressed;
  }
  // What those presses do in a menu instead.
  std::vector<MenuCommand> menus;
  // The buttons let go of in the same frame.
  std::vector<std::vector<std::string>> released;
};

TEST_F(InputBindingsTest, KeysAndButtonsPressTheirActionsButtons) {
  std::vector<std::string> errors;
  source.setBindings(readBindings(kTable, errors));
  // The message, and with it errors[0], is evaluated only when the check fails, so an empty list
  // is never indexed.
  ASSERT_TRUE(errors.empty()) << errors[0];

  using M = MenuCommand;
  struct Case {
    Uint32 type;
    int code;
    // {{}} and {} differ: the first is one press that names no buttons, as a menu-only key gives,
    // the second is no press at all.
    std::vector<std::vector<std::string>> pressed;
    const char* fired;
    std::vector<MenuCommand> menu;
    std::vector<std::vector<std::string>> released = {};
  };
  const Case cases[] = {
      {SDL_KEYDOWN, SDL_SCANCODE_LSHIFT, {{"hud/run"}}, "run", {M::None}},
      {SDL_KEYDOWN, SDL_SCANCODE_E, {{"hud/mark1", "hud/doc"}}, "interact", {M::None}},
      // In a menu the same button confirms.
      {SDL_CONTROLLERBUTTONDOWN,
       SDL_CONTROLLER_BUTTON_A,
       {{"hud/mark1", "hud/doc"}},
       "interact",
       {M::Confirm}},
      {SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_DOWN, {{}}, nullptr, {M::Down}},
      {SDL_KEYDOWN, SDL_SCANCODE_RETURN, {{}}, nullptr, {M::Confirm}},
      // An action without buttons is only the window's.
      {SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, {}, "pause", {}},
      {SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START, {}, "pause", {}},
      // A walking key walks and, where a menu binds it too, steps.
      {SDL_KEYDOWN, SDL_SCANCODE_W, {}, nullptr, {}},
      {SDL_KEYDOWN, SDL_SCANCODE_UP, {{}}, nullptr, {M::Up}},
      {SDL_KEYDOWN, SDL_SCANCODE_Z, {}, nullptr, {}},
      // Let go, the button held down by the key or button goes up (a held run).
      {SDL_KEYUP, SDL_SCANCODE_E, {}, nullptr, {}, {{"hud/mark1", "hud/doc"}}},
      {SDL_CONTROLLERBUTTONUP,
       SDL_CONTROLLER_BUTTON_A,
       {},
       nullptr,
       {},
       {{"hud/mark1", "hud/doc"}}},
      {SDL_KEYUP, SDL_SCANCODE_Z, {}, nullptr, {}},
  };
  // The cases share one source and run in order. A key without a KEYUP case stays down, which the
  // check of the stick after the loop relies on for W.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "event " << c.type << " code " << c.code);
    event(c.type, c.code);
    EXPECT_EQ(pressedThisFrame(), c.pressed);
    EXPECT_EQ(menus, c.menu);
    EXPECT_EQ(released, c.released);
    std::vector<const InputAction*> fired = source.takeFiredActions();
    if (c.fired) {
      // Exactly one, so an action fired by the case before must not linger in the list.
      ASSERT_EQ(fired.size(), 1u);
      EXPECT_EQ(fired[0]->name, c.fired);
    } else {
      EXPECT_TRUE(fired.empty());
    }
  }

  // A held key's repeats press nothing more.
  event(SDL_KEYDOWN, SDL_SCANCODE_E, true);
  // E was let go in an earlier case, so it is the event's repeat flag alone that keeps this from
  // being a new press.
  EXPECT_TRUE(pressedThisFrame().empty());
  EXPECT_EQ(input.stick(), (Vec2{0, 1})) << "W, held since its case, walks forward";
}

TEST_F(InputBindingsTest, APlayersTableReplacesOnlyWhatItNamesAndFaultsAreNamed) {
  std::vector<std::string> errors;
  JsonValue own;
  JsonParseError parseError;
  ASSERT_TRUE(parseJson(R"({"keys": {"R": "run", "Left Shift": "", "Nope": "run", "T": "fly"},
                            "walk": {"W": "", "Z": "forward", "X": "up"},
                            "menu": {"controller": {"b": "back"}}})",
                        own, parseError));
  // The second read goes into the same bindings, on top of the first: entries it doesn't name keep
  // their value from kTable.
  InputBindings bindings = readBindings(kTable, errors);
  bindings.read(own, "prefs", errors);

  // The faults are Nope, fly, up and back, in the order of the text. The empty strings for Left
  // Shift and W are no faults: they unbind the key.
  ASSERT_EQ(errors.size(), 4u);
  EXPECT_NE(errors[0].find("prefs:1: no key called \"Nope\""), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("no action \"fly\""), std::string::npos) << errors[1];
  EXPECT_NE(errors[2].find("prefs:2: no way to walk called \"up\""), std::string::npos)
      << errors[2];
  EXPECT_NE(errors[3].find("no menu command called \"back\""), std::string::npos) << errors[3];
  EXPECT_EQ(bindings.walkForKey(SDL_SCANCODE_W), WalkDirection::None);
  EXPECT_EQ(bindings.walkForKey(SDL_SCANCODE_Z), WalkDirection::Forward);
  // The player's table has a menu part too, but it names only a controller button, so Return keeps
  // its command.
  EXPECT_EQ(bindings.menuForKey(SDL_SCANCODE_RETURN), MenuCommand::Confirm);
  ASSERT_NE(bindings.forKey(SDL_SCANCODE_R), nullptr);
  EXPECT_EQ(bindings.forKey(SDL_SCANCODE_R)->name, "run");
  EXPECT_EQ(bindings.forKey(SDL_SCANCODE_LSHIFT), nullptr);
  ASSERT_NE(bindings.forKey(SDL_SCANCODE_E), nullptr);
  // The faulty entry is dropped, not half applied: T ends up with no action.
  EXPECT_EQ(bindings.forKey(SDL_SCANCODE_T), nullptr);
}

TEST(DefaultBindings, TheContentTableReadsWithoutFaults) {
  std::string text;
  ASSERT_TRUE(readTextFile(QV_SOURCE_DIR "/content/input/bindings.json", text));
  std::vector<std::string> errors;
  InputBindings bindings = readBindings(text, errors);
  EXPECT_TRUE(errors.empty()) << errors[0];
  // Asks only that these keys have some action, not which one, so the content table can swap them
  // without breaking the test.
  for (SDL_Scancode key :
       {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_E, SDL_SCANCODE_Q, SDL_SCANCODE_TAB, SDL_SCANCODE_ESCAPE})
    EXPECT_NE(bindings.forKey(key), nullptr) << SDL_GetScancodeName(key);
  EXPECT_NE(bindings.forButton(SDL_CONTROLLER_BUTTON_START), nullptr);
  for (SDL_Scancode key : {SDL_SCANCODE_W, SDL_SCANCODE_UP})
    EXPECT_EQ(bindings.walkForKey(key), WalkDirection::Forward) << SDL_GetScancodeName(key);
  EXPECT_EQ(bindings.walkForKey(SDL_SCANCODE_LEFT), WalkDirection::Left);
  EXPECT_EQ(bindings.menuForKey(SDL_SCANCODE_RETURN), MenuCommand::Confirm);
  EXPECT_EQ(bindings.menuForButton(SDL_CONTROLLER_BUTTON_A), MenuCommand::Confirm);
  EXPECT_EQ(bindings.menuForButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT), MenuCommand::Left);
}

TEST_F(InputBindingsTest, ACapturedMouseLooksWithAFingerAndPressesNothing) {
  source.setPointerCaptured(true);
  pressedThisFrame();
  ASSERT_EQ(input.touchCount(), 1);
  // The look finger lands in the middle of the right half: 750 of 1000 across, 250 of 500 up.
  EXPECT_EQ(input.touch(0).position, (Vec2{750, 250}));

  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.xrel = 30;
  e.motion.yrel = 10;
  source.handleEvent(e);
  // SDL_Event is a union, so the motion's values must be wiped before the same memory is read as a
  // button event.
  e = {};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  source.handleEvent(e);
  pressedThisFrame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.touch(0).fingerId, SdlInputSource::kMouseLookFinger);
  // SDL counts y downwards and touches count it upwards, so a motion of (30, 10) takes (750, 250)
  // to (780, 240). The click in between has added no second finger.
  EXPECT_EQ(input.touch(0).position, (Vec2{780, 240}));

  source.setPointerCaptured(false);
  pressedThisFrame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.touch(0).phase, TouchPhase::Ended);
}

}  // namespace
}  // namespace qv
