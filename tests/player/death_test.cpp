/*
 * Covers two components that end the game: a camera that glides to a fixed pose and opens a screen
 * after a wait, and a hazard that kills by distance and a ray hit. Each has a fixture that builds
 * it inactive, so a test can adjust it before activation. Both leave an entry in the run's trace,
 * which deaths() reads back with its cause.
 */
#include "player/contact_death.h"
#include "player/death_camera.h"
#include "player_fixture.h"

namespace player::test {
namespace {

class DeathCameraTest : public PlayerTest {
 protected:
  // The two objects handed to the component start inactive, so finding one active later proves
  // that the component switched it on. The parent stays at the origin and the start is a local
  // position.
  死亡摄像机& camera(float speed, float wait, qv::Vec3 start) {
    qv::GameObject& parent = object("死亡视角");
    parent.setActive(true);
    qv::GameObject& o = object("摄像机", &parent);
    o.transform().setLocalPosition(start);
    auto& c = o.addComponent<死亡摄像机>();
    c.速度 = speed;
    c.等待时间 = wait;
    c.位置 = {0, 1, -2};
    c.旋转 = {0, 0, -1};
    c.复活机制 = &object("复活");
    c.后处理 = &object("后处理");
    return c;
  }
};

TEST_F(DeathCameraTest, GlideRate) {
  struct Case {
    float speed;
    float fractionLeft;  // of the distance after one frame
  };
  // Each frame removes 速度 ÷ frame time of what is left.
  const Case cases[] = {{kDt, 0}, {1, 0}, {kDt / 4, 0.75f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    死亡摄像机& cam = camera(c.speed, 10, {4, 1, -2});
    cam.gameObject().setActive(true);
    step();
    // The start is 4 units from the target along x, so a quarter step leaves 4 × 0.75 = 3. Speed 1
    // gives a ratio of 60, which has to land on the target and not shoot past it.
    EXPECT_NEAR(qv::distance(cam.transform().localPosition(), cam.位置), 4 * c.fractionLeft, 1e-4f);
    if (c.fractionLeft == 0) {
      EXPECT_NEAR(qv::distance(cam.transform().right(), cam.旋转), 0, 1e-4f);
    }
    cam.gameObject().setActive(false);
  }
}

TEST_F(DeathCameraTest, DeathScreenAfterTheWaitEvenWithoutMoving) {
  死亡摄像机& cam = camera(1, 0.5f, {0, 1, -2});
  // Position and right axis already match the target, so only the timer can bring up the screen.
  cam.transform().setRight(cam.旋转);
  cam.gameObject().setActive(true);
  // Half a second is 30 frames: 29 stay short of it, and the two further steps below pass it with
  // a frame to spare for rounding.
  step(29);
  EXPECT_FALSE(cam.复活机制->activeSelf());
  EXPECT_TRUE(cam.后处理->activeSelf());
  cam.后处理->setActive(false);
  step(2);
  EXPECT_TRUE(cam.后处理->activeSelf());
  EXPECT_TRUE(cam.复活机制->activeSelf());
  EXPECT_EQ(cam.transform().localPosition(), (qv::Vec3{0, 1, -2}));
  // Further frames with the screen open must not add a second death.
  step(5);
  ASSERT_EQ(deaths().size(), 1u);
  EXPECT_NE(deaths()[0].find("\"death camera\""), std::string::npos);
}

TEST_F(DeathCameraTest, NoWaitOpensOnTheFirstFrameAndAStoppedClockHoldsThePose) {
  死亡摄像机& cam = camera(0, 0, {4, 1, -2});
  cam.gameObject().setActive(true);
  // The frame time becomes 0, so the glide ratio would be 0 ÷ 0. The pose has to stay exactly as
  // it was, while a wait of 0 still opens the screen.
  run.time().timeScale = 0;
  step();
  EXPECT_TRUE(cam.复活机制->activeSelf());
  EXPECT_EQ(cam.transform().localPosition(), (qv::Vec3{4, 1, -2}));
}

class ContactDeathTest : public PlayerTest {
 protected:
  void SetUp() override {
    qv::GameObject& root = playerRoot();
    root.setActive(true);
    qv::GameObject& hazard = object("危险");
    qv::GameObject& eye = object("眼", &hazard);
    eye.setActive(true);
    touch = &hazard.addComponent<触碰死亡>();
    touch->射线检测距离 = 5;
    touch->自身 = &eye.transform();
    touch->死亡UI = &object("死亡");
    touch->玩家画布 = &object("HUD");
    touch->玩家画布->setActive(true);
    // This puts the eye level with the centre of the player's controller, 1 above the feet.
    eye.transform().setLocalPosition({0, 1, 0});
  }
  触碰死亡* touch = nullptr;
};

TEST_F(ContactDeathTest, KillsOnlyStrictlyWithinRangeAndOnAHit) {
  struct Case {
    float distance;
    bool dies;
  };
  // The miss comes first and both canvases are reset for each case, so the single death counted
  // after the loop belongs to 4.99.
  for (Case c : {Case{5, false}, Case{4.99f, true}}) {
    SCOPED_TRACE(c.distance);
    touch->死亡UI->setActive(false);
    touch->玩家画布->setActive(true);
    touch->gameObject().transform().setPosition({c.distance, 0, 0});
    touch->gameObject().setActive(true);
    step();
    EXPECT_EQ(touch->死亡UI->activeSelf(), c.dies);
    EXPECT_EQ(touch->玩家画布->activeSelf(), !c.dies);
  }
  EXPECT_EQ(deaths().size(), 1u);
  EXPECT_NE(deaths()[0].find("\"contact\""), std::string::npos);
}

TEST_F(ContactDeathTest, ARayThatHitsNothingDoesNotKill) {
  // With its controller off the player offers the ray nothing to hit, although a distance of 2 is
  // well within the range of 5.
  run.find("角色")->getComponent<qv::CharacterController>()->setEnabled(false);
  touch->gameObject().transform().setPosition({2, 0, 0});
  touch->gameObject().setActive(true);
  step(3);
  EXPECT_FALSE(touch->死亡UI->activeSelf());
  EXPECT_TRUE(deaths().empty());
}

}  // namespace
}  // namespace player::test
