/*
 * Checks how InputSystem turns queued touches, stick values and pointer commands into what a frame
 * sees. Touches and commands are queued between frames and show up only once run.frame has run, so
 * each test alternates between queueing and frame(). A touch goes from Began through Moved or
 * Stationary to Ended or Cancelled, is listed with that last phase for one frame, and is then
 * gone. The stick is the exception: it is read back without a frame.
 */
#include "platform/input/input_system.h"

#include <gtest/gtest.h>

#include "platform/core/run.h"

namespace qv {
namespace {

class InputSystemTest : public ::testing::Test {
 protected:
  Registry registry;
  qv::Run run{registry, RunOptions{.echoLog = false}};
  InputSystem& input = installInput(run, 800, 600);

  void frame() { run.frame(1.0f / 60); }
};

struct Expect {
  TouchPhase phase;
  Vec2 position;
  Vec2 delta;
};

// A failed ASSERT leaves only this helper, not the calling test, but it does keep touch(index)
// from being asked for a finger that isn't there.
void expectTouch(const InputSystem& input, int index, int id, Expect e) {
  ASSERT_LT(index, input.touchCount());
  const Touch& t = input.touch(index);
  EXPECT_EQ(t.fingerId, id);
  EXPECT_EQ(t.phase, e.phase);
  EXPECT_EQ(t.position, e.position);
  EXPECT_EQ(t.deltaPosition, e.delta);
}

TEST_F(InputSystemTest, AFingerLandsMovesHoldsAndLifts) {
  input.scriptTouch(3, TouchAction::Down, 600, 300);
  frame();
  expectTouch(input, 0, 3, {TouchPhase::Began, {600, 300}, {0, 0}});
  input.scriptTouch(3, TouchAction::Move, 610, 295);
  frame();
  // The delta is measured from the frame before: 610 - 600 = 10 and 295 - 300 = -5.
  expectTouch(input, 0, 3, {TouchPhase::Moved, {610, 295}, {10, -5}});
  frame();
  expectTouch(input, 0, 3, {TouchPhase::Stationary, {610, 295}, {0, 0}});
  input.scriptTouch(3, TouchAction::Up, 630, 295);
  frame();
  // The lift brings its own position, so the last stretch from 610 to 630 still counts as
  // movement.
  expectTouch(input, 0, 3, {TouchPhase::Ended, {630, 295}, {20, 0}});
  frame();
  EXPECT_EQ(input.touchCount(), 0);
}

// A flood of landings in one frame (100,000) keeps the first fingers, says
// so once, and the fingers kept still move and lift.
TEST_F(InputSystemTest, AFloodOfLandingsKeepsTheFirstFingersAndSaysSo) {
  for (int id = 0; id < 100000; ++id)
    input.scriptTouch(id, TouchAction::Down, float(id % 800), 300);
  frame();
  ASSERT_EQ(input.touchCount(), int(kMaxTouches));
  EXPECT_EQ(input.touch(int(kMaxTouches) - 1).fingerId, int(kMaxTouches) - 1);
  EXPECT_TRUE(run.log().contains("more than 32 fingers at once"));
  // Most of these lifts belong to fingers that were never kept. They must pass without effect,
  // while the 32 kept ones end.
  for (int id = 0; id < 100000; ++id)
    input.scriptTouch(id, TouchAction::Up, 1, 1);
  frame();
  ASSERT_EQ(input.touchCount(), int(kMaxTouches));
  EXPECT_EQ(input.touch(0).phase, TouchPhase::Ended);
  frame();
  EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputSystemTest, FingersKeepLandingOrderAndCloseUpWhenOneEnds) {
  input.fingerDown(0, {100, 100});
  input.fingerDown(1, {700, 100});
  frame();
  input.fingerUp(0, {100, 100});
  frame();
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.touch(0).phase, TouchPhase::Ended);
  // An ending finger holds its place for its last frame, so finger 1 stays at index 1 and moves up
  // to 0 only in the next.
  EXPECT_EQ(input.touch(1).phase, TouchPhase::Stationary);
  frame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.touch(0).fingerId, 1);
}

// Taps shorter than a frame must still be seen landing, then ending, and a
// finger that lands again at once must not merge with the one that left.
TEST_F(InputSystemTest, EventsFasterThanFramesAreSpreadOverFrames) {
  input.fingerDown(5, {10, 10});
  input.fingerMove(5, {20, 10});
  input.fingerUp(5, {30, 10});
  frame();
  expectTouch(input, 0, 5, {TouchPhase::Began, {10, 10}, {0, 0}});
  input.fingerDown(5, {400, 400});
  frame();
  ASSERT_EQ(input.touchCount(), 1);
  // The move to 20 and the lift at 30 arrive as one step: 30 - 10 = 20. The new landing of the
  // same id waits for a frame of its own, so only one touch is listed here.
  expectTouch(input, 0, 5, {TouchPhase::Ended, {30, 10}, {20, 0}});
  frame();
  expectTouch(input, 0, 5, {TouchPhase::Began, {400, 400}, {0, 0}});
}

TEST_F(InputSystemTest, CancelledTouchIsListedOnceAndStrayEventsAreIgnored) {
  // No finger 9 ever landed, so neither event may create a touch.
  input.fingerMove(9, {1, 1});
  input.fingerUp(9, {1, 1});
  frame();
  EXPECT_EQ(input.touchCount(), 0);
  input.fingerDown(2, {50, 50});
  frame();
  input.fingerCancel(2);
  frame();
  // A cancel carries no position, so the touch ends where it was last seen.
  expectTouch(input, 0, 2, {TouchPhase::Cancelled, {50, 50}, {0, 0}});
  frame();
  EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputSystemTest, ScriptStickWinsOverDevicesUntilCentred) {
  input.setDeviceStick({0, 1});
  input.scriptJoystick(-0.5f, 0);
  EXPECT_EQ(input.stick(), (Vec2{-0.5f, 0}));
  // A centred script stick gives way to the device, whose value was kept all along and needs no
  // second call.
  input.scriptJoystick(0, 0);
  EXPECT_EQ(input.stick(), (Vec2{0, 1}));
}

TEST_F(InputSystemTest, PointerCommandsBelongToTheNextFrameOnly) {
  input.scriptPress("画布/按钮");
  input.scriptPointer("画布/跑", false);
  EXPECT_TRUE(input.pointerCommands().empty());
  frame();
  ASSERT_EQ(input.pointerCommands().size(), 2u);
  EXPECT_EQ(input.pointerCommands()[0].kind, PointerCommand::Press);
  EXPECT_EQ(input.pointerCommands()[1].kind, PointerCommand::Up);
  EXPECT_EQ(input.pointerCommands()[1].path, "画布/跑");
  frame();
  EXPECT_TRUE(input.pointerCommands().empty());
}

TEST(TouchAction, ParsesTheScriptWords) {
  EXPECT_EQ(parseTouchAction("down"), TouchAction::Down);
  EXPECT_EQ(parseTouchAction("move"), TouchAction::Move);
  EXPECT_EQ(parseTouchAction("up"), TouchAction::Up);
  // The words are matched with their case, and an unknown one gives an empty result.
  EXPECT_FALSE(parseTouchAction("Up"));
}

}  // namespace
}  // namespace qv
