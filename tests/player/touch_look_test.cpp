/*
 * Scripts fingers on the fixture's player and, frame by frame, checks which finger turns the view
 * and how far. A finger event counts only once step() has run a frame, so the tests alternate the
 * two. They then read the look component's own state: whether it has a look touch, that touch's
 * index, the indices it ignores, the target angles and the eased ones. Finger ids start at 1,
 * while the component counts positions in the current touch list from 0, so an index can change
 * when another finger lifts.
 */
#include "player/touch_look.h"

#include "player_fixture.h"

namespace player::test {
namespace {

// Screen 1000 x 500: the right half starts at x = 500.
class TouchLookTest : public PlayerTest {
 protected:
  // The component's references are filled in before the player is activated and the first frame
  // runs.
  void SetUp() override {
    root = &playerRoot();
    qv::GameObject& camera = root->transform().find("空/摄像机")->gameObject();
    look = &camera.addComponent<滑动>();
    look->玩家 = &root->transform();
    look->x旋转机 = root->transform().find("空");
    look->速度 = 1000;  // jumps to the target each frame
    root->setActive(true);
    step();
  }

  void down(int id, float x, float y = 100) { input.fingerDown(id, {x, y}); }
  void moveTo(int id, float x, float y = 100) { input.fingerMove(id, {x, y}); }
  void up(int id, float x, float y = 100) { input.fingerUp(id, {x, y}); }
  std::vector<int> disabled() const { return look->禁用触摸点; }

  qv::GameObject* root = nullptr;
  滑动* look = nullptr;
};

TEST_F(TouchLookTest, OneFingerIsPickedOnlyFromTheRightHalf) {
  struct Case {
    float x;
    bool looks;
  };
  // The middle itself belongs to the right half: 500 looks and 499.9 does not.
  const Case cases[] = {{500, true}, {499.9f, false}, {900, true}, {10, false}};
  int id = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    down(++id, c.x);
    step();
    EXPECT_EQ(look->是否触摸, c.looks);
    // A lone finger that lands on the left is listed as ignored at index 0.
    EXPECT_EQ(disabled(), c.looks ? std::vector<int>{} : std::vector<int>{0});
    up(id, c.x);
    // Two frames: the lifted finger is still listed in the first and gone in the second, which
    // empties the ignored list.
    step(2);
    EXPECT_FALSE(look->是否触摸);
    EXPECT_TRUE(disabled().empty());
  }
}

TEST_F(TouchLookTest, AJoystickFingerSlidingRightNeverTakesTheView) {
  down(1, 100);
  step();
  moveTo(1, 800);
  step(3);
  EXPECT_FALSE(look->是否触摸);
  EXPECT_EQ(disabled(), std::vector<int>{0});
  // The 700-pixel slide adds nothing to the target yaw, although it ends on the look half.
  EXPECT_EQ(look->旋转位置.y, 0);
}

TEST_F(TouchLookTest, OfTwoRightFingersTheLowerIndexLooks) {
  down(1, 600);
  down(2, 800);
  step();
  EXPECT_TRUE(look->是否触摸);
  EXPECT_EQ(look->获取的触摸点, 0);
  EXPECT_TRUE(disabled().empty());
  // The second finger moves 100 pixels, yet the target yaw stays 0 because only index 0 drives the
  // view.
  moveTo(2, 900);
  step();
  EXPECT_EQ(look->旋转位置.y, 0);
}

TEST_F(TouchLookTest, LookFingerIsFollowedWhenTheJoystickFingerLifts) {
  down(1, 100);
  step();
  down(2, 700);
  step();
  ASSERT_TRUE(look->是否触摸);
  EXPECT_EQ(look->获取的触摸点, 1);
  EXPECT_EQ(disabled(), std::vector<int>{0});

  up(1, 100);
  step();  // listed once more as ended
  step();  // the look finger is now index 0
  EXPECT_TRUE(look->是否触摸);
  EXPECT_EQ(look->获取的触摸点, 0);
  EXPECT_TRUE(disabled().empty());

  moveTo(2, 710);
  step();
  // The finger went from 700 to 710, so the yaw is 10 pixels times the sensitivity; the change of
  // index adds no jump.
  EXPECT_NEAR(look->旋转位置.y, 10 * look->_lingmd, 1e-5f);
}

TEST_F(TouchLookTest, TwoFingersRenumberedKeepTheLookFinger) {
  // Look finger first, then a joystick finger: look 0, joystick 1.
  down(1, 700);
  step();
  down(2, 100);
  step();
  EXPECT_EQ(look->获取的触摸点, 0);
  // Swap places across the middle: look finger now left at index 0.
  moveTo(1, 100);
  // Both fingers cross the middle within one frame, so the component sees index 0 on the left and
  // index 1 on the right, as if the list had been reordered.
  moveTo(2, 700);
  step();
  EXPECT_EQ(look->获取的触摸点, 1);
  EXPECT_EQ(disabled(), std::vector<int>{0});
  moveTo(1, 700);
  moveTo(2, 100);
  step();
  EXPECT_EQ(look->获取的触摸点, 0);
  EXPECT_EQ(disabled(), std::vector<int>{1});
}

TEST_F(TouchLookTest, ALookIndexPastTheTouchesDropsTheLookTouch) {
  // Both land in one frame: the look touch is index 1 and nothing is disabled.
  down(1, 100);
  down(2, 700);
  step();
  ASSERT_EQ(look->获取的触摸点, 1);
  ASSERT_TRUE(disabled().empty());
  up(1, 100);
  // The first frame still lists the ended finger; in the second only one touch is left, index 1 is
  // out of range and the look touch is dropped. The frame after that picks the remaining finger
  // afresh as index 0.
  step(2);
  EXPECT_FALSE(look->是否触摸);
  step();
  EXPECT_TRUE(look->是否触摸);
  EXPECT_EQ(look->获取的触摸点, 0);
}

TEST_F(TouchLookTest, DragTurnsAndPitchStopsAtSixty) {
  // One degree per pixel, so the expected angles below are plain pixel differences.
  look->_lingmd = 1;
  down(1, 600, 100);
  step();
  moveTo(1, 630, 110);
  step();
  EXPECT_FLOAT_EQ(look->旋转位置.y, 30);
  EXPECT_FLOAT_EQ(look->xo, -10);
  EXPECT_NEAR(root->transform().eulerAngles().y, 30, 1e-3f);

  // 290 pixels further up would give -300, which is held at -60.
  moveTo(1, 630, 400);
  step();
  EXPECT_FLOAT_EQ(look->xo, -60);
  moveTo(1, 630, 450);
  step();
  EXPECT_FLOAT_EQ(look->旋转位置.x, -60);
  moveTo(1, 630, 440);  // reversing moves off the stop at once
  step();
  EXPECT_FLOAT_EQ(look->xo, -50);
  // 640 pixels down from -50 would give 590, held at 60.
  moveTo(1, 630, -200);
  step();
  EXPECT_FLOAT_EQ(look->xo, 60);

  // The frame the finger lifts still turns.
  up(1, 650, -200);
  step();
  EXPECT_FLOAT_EQ(look->旋转位置.y, 50);
  EXPECT_FALSE(look->是否触摸);
}

TEST_F(TouchLookTest, EasingRate) {
  struct Case {
    float speed;
    float fraction;  // of the way covered in one frame
  };
  // The fraction is speed times the frame time, at most 1: at 60 frames a second, speed 30 covers
  // half the way, so 40 becomes 20 and 20 becomes 10.
  const Case cases[] = {{60, 1}, {120, 1}, {30, 0.5f}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    look->速度 = c.speed;
    look->玩家旋转 = {};
    look->旋转位置 = {20, 40, 0};
    step();
    EXPECT_NEAR(look->玩家旋转.y, 40 * c.fraction, 1e-3f);
    EXPECT_NEAR(look->玩家旋转.x, 20 * c.fraction, 1e-3f);
  }
}

TEST_F(TouchLookTest, LookOffNeitherEasesNorKeepsBooks) {
  look->是否滑动 = false;
  look->旋转位置 = {0, 90, 0};
  down(1, 700);
  step(3);
  EXPECT_FALSE(look->是否触摸);
  EXPECT_EQ(look->玩家旋转.y, 0);
  EXPECT_NEAR(root->transform().eulerAngles().y, 0, 1e-3f);
  // The finger is still down and the 90 degree target is still stored, so a single frame picks up
  // both.
  look->是否滑动 = true;
  step();
  EXPECT_TRUE(look->是否触摸);
  EXPECT_NEAR(root->transform().eulerAngles().y, 90, 1e-3f);
}

TEST_F(TouchLookTest, ACancelledLookTouchIsDroppedOnlyWhenNoTouchesRemain) {
  down(1, 700);
  step();
  input.fingerCancel(1);
  step();
  EXPECT_TRUE(look->是否触摸);
  step();
  EXPECT_FALSE(look->是否触摸);
}

}  // namespace
}  // namespace player::test
