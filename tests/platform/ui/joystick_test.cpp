/*
 * Checks a floating joystick: a finger landing on the left half of the screen sets the centre, and
 * its offset from there gives the axes. Fingers are moved through the input system, with a frame
 * after each step so that the stick sees the change. Without a finger, the stick reads the
 * scripted source instead.
 */
#include "platform/ui/joystick.h"

#include "platform/ui/button.h"
#include "ui_fixture.h"

namespace qv::test {
namespace {

class JoystickTest : public UiTest {
 protected:
  GameObject& stickObject = run.createObject("摇杆", &canvas.transform());
  // Initialised through makeStick(), which uses stickObject, so it must stay declared after it.
  Joystick& stick = makeStick();

  Joystick& makeStick() {
    // The empty rect shows that grabbing does not depend on touching the stick's own area.
    stickObject.addComponent<Rect>().size = {0, 0};
    auto& j = stickObject.addComponent<Joystick>();
    j.handleRange = 100;
    j.deadZone = 0.1f;
    return j;
  }
};

TEST_F(JoystickTest, FingerOffsetFromWhereItLandedGivesTheAxes) {
  struct Case {
    Vec2 offset;
    Vec2 axes;
  };
  // The offset is divided by the range of 100 and its length capped at 1: (-300, 400) is 500 long
  // and becomes (-0.6, 0.8). An offset of 9 gives 0.09, under the dead zone of 0.1, and reads
  // zero; 10 lies on the edge and counts, without being rescaled.
  const Case cases[] = {
      {{0, 0}, {0, 0}},     {{50, 0}, {0.5f, 0}},         {{0, -100}, {0, -1}},
      {{300, 0}, {1, 0}},   {{-300, 400}, {-0.6f, 0.8f}}, {{9, 0}, {0, 0}},
      {{10, 0}, {0.1f, 0}}, {{-60, -80}, {-0.6f, -0.8f}},
  };
  const Vec2 landing{200, 300};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.offset.x << "," << c.offset.y);
    input.fingerDown(0, landing);
    frame();
    EXPECT_TRUE(stick.held());
    input.fingerMove(0, landing + c.offset);
    frame();
    EXPECT_NEAR(stick.horizontal(), c.axes.x, 1e-5f);
    EXPECT_NEAR(stick.vertical(), c.axes.y, 1e-5f);
    input.fingerUp(0, landing + c.offset);
    frame();
    EXPECT_FALSE(stick.held());
    EXPECT_EQ(stick.input(), (Vec2{0, 0}));
    frame();
  }
}

TEST_F(JoystickTest, OnlyTheLeftHalfGrabsTheStickAndButtonsAboveItWin) {
  GameObject& b = run.createObject("按钮", &canvas.transform());
  auto& r = b.addComponent<Rect>();
  r.pivot = {0, 0};
  r.size = {100, 100};
  b.addComponent<UiImage>();
  b.addComponent<Button>();
  input.fingerDown(0, {400, 300});  // exactly half: the right half
  input.fingerDown(1, {50, 50});    // on the button
  frame();
  EXPECT_FALSE(stick.held());
  // One pixel left of the middle is enough, even with the two other fingers still down.
  input.fingerDown(2, {399, 300});
  frame();
  EXPECT_TRUE(stick.held());
}

// Laid out for twice the screen: the 100-unit range is 50 px under the finger.
TEST_F(JoystickTest, TheRangeScalesWithTheCanvas) {
  canvas.referenceWidth = 1600;
  canvas.referenceHeight = 1200;
  GameObject& tip = run.createObject("摇杆头", &stickObject.transform());
  tip.addComponent<Rect>();
  stick.handle = &tip.transform();
  frame();
  struct Case {
    Vec2 offset;
    Vec2 axes;
    Vec2 tipOffset;  // pixels from the landing point
  };
  // At half scale, (90, 120) is 150 px long and is cut to 50 px, so the tip stops at (30, 40). At
  // 4 px the axes are in the dead zone, yet the tip still follows the finger.
  const Case cases[] = {
      {{25, 0}, {0.5f, 0}, {25, 0}},
      {{0, -50}, {0, -1}, {0, -50}},
      {{90, 120}, {0.6f, 0.8f}, {30, 40}},
      {{4, 0}, {0, 0}, {4, 0}},
  };
  const Vec2 landing{200, 300};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.offset.x << "," << c.offset.y);
    input.fingerDown(0, landing);
    frame();
    input.fingerMove(0, landing + c.offset);
    frame();
    EXPECT_NEAR(stick.horizontal(), c.axes.x, 1e-5f);
    EXPECT_NEAR(stick.vertical(), c.axes.y, 1e-5f);
    Vec3 at = tip.transform().position();
    EXPECT_NEAR(at.x, landing.x + c.tipOffset.x, 1e-3f);
    EXPECT_NEAR(at.y, landing.y + c.tipOffset.y, 1e-3f);
    input.fingerUp(0, landing + c.offset);
    frame();
  }
}

TEST_F(JoystickTest, WithoutAFingerTheStickSourceDrivesItUntilItIsHidden) {
  // The scripted source obeys the same dead zone and length cap, and is read at once without a
  // frame: (3, 4) has length 5 and gives (0.6, 0.8).
  input.scriptJoystick(0.05f, 0);
  EXPECT_EQ(stick.input(), (Vec2{0, 0}));
  input.scriptJoystick(3, 4);
  EXPECT_NEAR(stick.horizontal(), 0.6f, 1e-5f);
  EXPECT_NEAR(stick.vertical(), 0.8f, 1e-5f);
  canvas.gameObject().setActive(false);
  EXPECT_EQ(stick.input(), (Vec2{0, 0}));
}

}  // namespace
}  // namespace qv::test
