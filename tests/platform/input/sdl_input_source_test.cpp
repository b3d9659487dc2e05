#include "platform/input/detail/sdl_input_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/core/run.h"
#include "platform/input/input_system.h"

namespace qv {
namespace {

class SdlInputSourceTest : public ::testing::Test {
 protected:
  Registry registry;
  qv::Run run{registry, RunOptions{.echoLog = false}};
  InputSystem& input = installInput(run, 1000, 500);
  SdlInputSource source{input};

  // No touch device is plugged in here: every finger these tests put down
  // is held until it lifts.
  SdlInputSourceTest() {
    source.fingerHeld = [](SDL_TouchID, SDL_FingerID) { return true; };
  }

  void frame() {
    source.pump(1.0f / 60);
    run.frame(1.0f / 60);
  }
  void finger(Uint32 type, SDL_TouchID device, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    source.handleEvent(e);
  }
  void mouseButton(Uint32 type, Uint32 which, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    source.handleEvent(e);
  }
  void mouseMotion(Uint32 which, int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    source.handleEvent(e);
  }
  void key(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.type = e.type;
    e.key.keysym.scancode = code;
    source.handleEvent(e);
  }
  void window(Uint8 event, int width = 0, int height = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.data1 = width;
    e.window.data2 = height;
    source.handleEvent(e);
  }
  void axis(SDL_GameControllerAxis which, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = Uint8(which);
    e.caxis.value = value;
    source.handleEvent(e);
  }
};

TEST_F(SdlInputSourceTest, FingersGetSmallIdsAndPixelsFromTheLowerLeft) {
  finger(SDL_FINGERDOWN, 7, 123456789, 0.25f, 0.2f);
  finger(SDL_FINGERDOWN, 7, 42, 0.75f, 0.5f);
  frame();
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.touch(0).fingerId, 0);
  // x is 0.25 * 1000 = 250 and y is (1 - 0.2) * 500 = 400.
  EXPECT_EQ(input.touch(0).position, (Vec2{250, 400}));
  EXPECT_EQ(input.touch(1).fingerId, 1);

  // The freed id goes to the next finger, while the other keeps its own.
  finger(SDL_FINGERUP, 7, 123456789, 0.25f, 0.2f);
  // Two frames are needed: the first lists the touch as ended, the second drops it from the list.
  frame();
  frame();
  finger(SDL_FINGERDOWN, 7, 99, 0.1f, 0.1f);
  finger(SDL_FINGERMOTION, 7, 42, 0.8f, 0.5f);
  frame();
  ASSERT_EQ(input.touchCount(), 2);
  // The list follows landing order, not ids: the older finger is now first with id 1, and the
  // newcomer comes second with the reused id 0.
  EXPECT_EQ(input.touch(0).fingerId, 1);
  EXPECT_EQ(input.touch(0).deltaPosition, (Vec2{50, 0}));
  EXPECT_EQ(input.touch(1).fingerId, 0);
  EXPECT_EQ(input.touch(1).phase, TouchPhase::Began);
}

// Each kind of echo would count a finger twice.
TEST_F(SdlInputSourceTest, EchoesBetweenMouseAndTouchAreDropped) {
  finger(SDL_FINGERDOWN, 7, 1, 0.5f, 0.5f);
  // SDL marks mouse events made from touches with SDL_TOUCH_MOUSEID, and touches made from the
  // mouse with SDL_MOUSE_TOUCHID. Only the first finger event here is real.
  mouseButton(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 500, 250);
  mouseMotion(SDL_TOUCH_MOUSEID, 510, 250);
  finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.2f, 0.2f);
  frame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.touch(0).fingerId, 0);
}

TEST_F(SdlInputSourceTest, TheMouseIsOneFingerWhileItsButtonIsHeld) {
  // Motion with no button held must not land a finger; the touch begins at the press.
  mouseMotion(0, 10, 10);
  mouseButton(SDL_MOUSEBUTTONDOWN, 0, 800, 100);
  frame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.touch(0).fingerId, SdlInputSource::kMouseFinger);
  EXPECT_EQ(input.touch(0).position, (Vec2{800, 400}));
  mouseMotion(0, 790, 110);
  frame();
  // The mouse went from y 100 to 110, down the screen, so the flipped delta is -10.
  EXPECT_EQ(input.touch(0).deltaPosition, (Vec2{-10, -10}));
  mouseButton(SDL_MOUSEBUTTONUP, 0, 790, 110);
  frame();
  EXPECT_EQ(input.touch(0).phase, TouchPhase::Ended);
}

TEST_F(SdlInputSourceTest, KeysAndLeftStickDriveTheStickWithinTheUnitCircle) {
  JsonValue table;
  JsonParseError parseError;
  ASSERT_TRUE(parseJson(R"({"walk": {"W": "forward", "D": "right"}})", table, parseError));
  InputBindings bindings;
  std::vector<std::string> errors;
  bindings.read(table, "bindings.json", errors);
  source.setBindings(std::move(bindings));
  key(SDL_SCANCODE_W, true);
  key(SDL_SCANCODE_D, true);
  frame();
  // Two keys at right angles would give (1, 1), about 1.41 long; the stick is brought back to
  // length 1.
  EXPECT_NEAR(input.stick().length(), 1.0f, 1e-5f);
  EXPECT_GT(input.stick().x, 0);
  EXPECT_GT(input.stick().y, 0);
  key(SDL_SCANCODE_W, false);
  key(SDL_SCANCODE_D, false);
  // The keys are released first so that the axis alone decides. SDL's stick y grows downwards, so
  // full positive deflection reads as -1.
  axis(SDL_CONTROLLER_AXIS_LEFTY, 32767);
  frame();
  EXPECT_EQ(input.stick(), (Vec2{0, -1}));
  // About 0.09 of full deflection, which must read as exactly zero rather than a slow walk.
  axis(SDL_CONTROLLER_AXIS_LEFTY, 3000);  // drift
  frame();
  EXPECT_EQ(input.stick(), (Vec2{0, 0}));
}

TEST_F(SdlInputSourceTest, RightStickDragsALookFingerOnTheRightHalf) {
  axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
  frame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.touch(0).fingerId, SdlInputSource::kLookFinger);
  EXPECT_GE(input.touch(0).position.x, 500);
  // The first frame only lands the finger; dragging starts with this one. At full deflection it
  // covers lookSpeed / 60 in a frame of 1/60 s, so lookSpeed is in pixels per second.
  frame();
  EXPECT_EQ(input.touch(0).phase, TouchPhase::Moved);
  EXPECT_NEAR(input.touch(0).deltaPosition.x, source.lookSpeed / 60, 1e-3f);
  axis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
  frame();
  EXPECT_EQ(input.touch(0).phase, TouchPhase::Ended);
}

// Held past the threshold, the stick steps a menu at once, then again only
// after the repeat delay; let go and pushed again, it steps at once.
TEST_F(SdlInputSourceTest, AHeldLeftStickStepsMenusWithARepeatDelay) {
  // Counts the menu steps seen over a number of 0.05 s frames. Time matters here, so it pumps with
  // its own frame length instead of calling frame().
  auto stepsOver = [&](int frames) {
    int steps = 0;
    for (int i = 0; i < frames; ++i) {
      source.pump(0.05f);
      run.frame(0.05f);
      for (const PointerCommand& c : input.pointerCommands()) {
        EXPECT_EQ(c.menu, MenuCommand::Down);
        ++steps;
      }
    }
    return steps;
  };
  axis(SDL_CONTROLLER_AXIS_LEFTY, 32767);
  EXPECT_EQ(stepsOver(1), 1);
  EXPECT_EQ(stepsOver(6), 0) << "within the repeat delay";
  // These are frames 8 to 11 of the hold, so the first repeat must come 0.35 to 0.5 s after the
  // first step.
  EXPECT_EQ(stepsOver(4), 1);
  EXPECT_EQ(stepsOver(6), 2) << "every repeat interval after that";
  // About 0.31 of full deflection. Falling below the threshold also ends the hold, which is why
  // the next push steps at once instead of waiting.
  axis(SDL_CONTROLLER_AXIS_LEFTY, 10000);  // below the threshold: walking, not stepping
  EXPECT_EQ(stepsOver(3), 0);
  axis(SDL_CONTROLLER_AXIS_LEFTY, 32767);
  EXPECT_EQ(stepsOver(1), 1);
}

// The touch HUD's own controls hide while a device is used; the next finger
// (not the mouse's, not a stick's look finger) brings them back.
TEST_F(SdlInputSourceTest, TouchControlsHideForDevicesAndComeBackWithAFinger) {
  struct Case {
    const char* what;
    std::function<void()> act;
    bool shown;
  };
  // The cases share one fixture and run in order, each starting from the state the last one left.
  // The echo and the drifting stick expect true only because a finger has just brought the
  // controls back, so reordering the rows changes the right answers.
  const Case cases[] = {
      {"a key", [&] { key(SDL_SCANCODE_E, true); }, false},
      {"a finger", [&] { finger(SDL_FINGERDOWN, 7, 1, 0.5f, 0.5f); }, true},
      {"the mouse's own echo of a finger", [&] { mouseMotion(SDL_TOUCH_MOUSEID, 10, 10); }, true},
      {"the mouse", [&] { mouseMotion(0, 10, 10); }, false},
      {"another finger", [&] { finger(SDL_FINGERDOWN, 7, 2, 0.2f, 0.5f); }, true},
      {"a drifting stick", [&] { axis(SDL_CONTROLLER_AXIS_LEFTX, 3000); }, true},
      {"the right stick", [&] { axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767); }, false},
  };
  EXPECT_TRUE(input.touchControlsShown());
  for (const Case& c : cases) {
    c.act();
    frame();
    EXPECT_EQ(input.touchControlsShown(), c.shown) << c.what;
  }
  // The right stick is still held, so its look finger goes on as a touch in this further frame.
  frame();
  EXPECT_FALSE(input.touchControlsShown()) << "the look finger the stick drags is no hand";
}

// On a screen of two pixels a point, the size event says points; fingers in
// the same batch land by the new size in pixels.
TEST_F(SdlInputSourceTest, AResizeSetsTheScreenInPixelsForTheFingersAfterIt) {
  source.setPixelsPerPoint({2, 2});
  window(SDL_WINDOWEVENT_SIZE_CHANGED, 720, 360);
  finger(SDL_FINGERDOWN, 7, 1, 0.8f, 0.5f);
  frame();
  EXPECT_EQ(input.screenSize(), (Vec2{1440, 720}));
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.touch(0).position, (Vec2{1152, 360})) << "on the look half, not the joystick's";

  // The mouse too: window points, scaled.
  mouseButton(SDL_MOUSEBUTTONDOWN, 0, 600, 60);
  frame();
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.touch(1).fingerId, SdlInputSource::kMouseFinger);
  EXPECT_EQ(input.touch(1).position, (Vec2{1200, 600}));
}

// Whatever took the screen, a finger held then is let go without a tap, its
// late lift is nobody's, and the next finger starts afresh.
TEST_F(SdlInputSourceTest, FingersAreLetGoWhenTheWindowLosesTheScreen) {
  for (Uint8 lost :
       {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_MINIMIZED}) {
    finger(SDL_FINGERDOWN, 7, 1, 0.2f, 0.5f);
    mouseButton(SDL_MOUSEBUTTONDOWN, 0, 800, 100);
    frame();
    window(lost);
    frame();
    ASSERT_EQ(input.touchCount(), 2) << int(lost);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Cancelled) << int(lost);
    EXPECT_EQ(input.touch(1).phase, TouchPhase::Cancelled) << int(lost);
    finger(SDL_FINGERMOTION, 7, 1, 0.3f, 0.5f);
    finger(SDL_FINGERUP, 7, 1, 0.3f, 0.5f);
    mouseButton(SDL_MOUSEBUTTONUP, 0, 800, 100);
    frame();
    EXPECT_EQ(input.touchCount(), 0) << int(lost);
  }
  finger(SDL_FINGERDOWN, 7, 5, 0.2f, 0.5f);
  frame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.touch(0).fingerId, 0);
  EXPECT_EQ(input.touch(0).phase, TouchPhase::Began);
}

// A cancel the compositor sent and SDL dropped: the device no longer holds
// the finger, so the game lets it go too, and only that one.
TEST_F(SdlInputSourceTest, AFingerTheDeviceNoLongerHoldsIsLetGo) {
  std::vector<SDL_FingerID> held{1, 2};
  source.fingerHeld = [&](SDL_TouchID, SDL_FingerID f) {
    return std::find(held.begin(), held.end(), f) != held.end();
  };
  finger(SDL_FINGERDOWN, 7, 1, 0.2f, 0.5f);
  finger(SDL_FINGERDOWN, 7, 2, 0.8f, 0.5f);
  frame();
  held = {2};
  frame();
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.touch(0).phase, TouchPhase::Cancelled);
  EXPECT_EQ(input.touch(1).phase, TouchPhase::Stationary);
  frame();
  EXPECT_EQ(input.touchCount(), 1);
}

TEST_F(SdlInputSourceTest, TextInputIsOffSoNoOnScreenKeyboardRises) {
  SDL_StartTextInput();
  SdlInputSource another{input};
  EXPECT_FALSE(SDL_IsTextInputActive());
}

}  // namespace
}  // namespace qv
