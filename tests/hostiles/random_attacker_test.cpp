/*
 * Follows the attacker from its delayed appearance, through the time it is shown and the time the
 * player gazes at it, to vanishing, lunging, the revive screen and quitting. Two clocks decide the
 * outcome: one counts the time shown, the other grows only while the camera looks towards the
 * head. Tests wait for the appearance, then write the clocks just below or at a threshold and step
 * one frame. The camera is steered through the touch look's fields, because that component sets
 * the view again on each frame. A revive lowers the gaze time at which the next catch comes.
 */
#include <cmath>

#include "common/screen.h"
#include "hostiles/quit_scare.h"
#include "hostiles/random_attacker.h"
#include "hostiles_fixture.h"
#include "player/global_references.h"
#include "player/touch_look.h"

namespace hostiles::test {
namespace {

class RandomAttackerTest : public HostilesTest {
 protected:
  随机袭击模式* attacker = nullptr;
  滑动* look = nullptr;

  void SetUp() override {
    load(k随机袭击);
    attacker = &component<随机袭击模式>("袭击模式");
    look = &component<滑动>("角色/空/摄像机");
    // Equal ends take the chance out of the delay: it is exactly 0.5 s.
    attacker->最小出现时间 = attacker->最大出现时间 = 0.5f;
  }
  // Touch look holds this pitch (degrees, positive looks down) every frame.
  void pitch(float degrees) { look->玩家旋转.x = look->旋转位置.x = degrees; }
  // Sixty degrees upwards keeps the head outside the 40 degree cone, so the gaze clock stays at
  // the value a test writes.
  void lookAway() { pitch(-60); }
  void stepUntilShown() {
    // The limit of 1000 frames, about 15.6 s, turns an attacker that fails to appear into a failed
    // assertion, not an endless loop.
    for (int i = 0; i < 1000 && !active("袭击者"); ++i)
      step();
    ASSERT_TRUE(active("袭击者"));
  }
  qv::Vec3 head() { return object("袭击者").transform().position() + qv::Vec3{0, 1.3f, 0}; }
  qv::Transform& camera() { return object("角色/空/摄像机").transform(); }
  float gazeAngle() { return qv::angle(camera().forward(), head() - camera().position()); }
  // Pitch down to the attacker's head, in degrees.
  float headElevation() {
    const qv::Vec3 to = head() - camera().position();
    // The sign is turned because a positive pitch looks down: a head lower than the camera has a
    // negative to.y and must give a positive angle.
    return std::atan2(-to.y, std::hypot(to.x, to.z)) * 57.29578f;
  }
};

TEST_F(RandomAttackerTest, GazeCountsOnlyStrictlyWithin40Degrees) {
  stepUntilShown();
  struct Case {
    float off;
    bool counts;
  } cases[] = {{39.9f, true}, {40.1f, false}, {0, true}};
  for (const Case& c : cases) {
    // Aims the given number of degrees above the head. The player is turned to face the attacker,
    // so the pitch alone makes up the angle, which is asserted below before the result is trusted.
    pitch(headElevation() - c.off);
    // From zero, one counted frame adds exactly 1/64 s and an uncounted one leaves 0.
    attacker->仇恨值 = 0;
    step();
    ASSERT_NEAR(gazeAngle(), c.off, 0.02f);
    EXPECT_EQ(attacker->仇恨值, c.counts ? kDt : 0.0f) << c.off;
  }
}

TEST_F(RandomAttackerTest, ThresholdsOfVanishLungeReviveAndQuit) {
  // The step adds one frame to the time shown, so 6 - kDt arrives at exactly 6.0 and 6 - 2 * kDt
  // at 5.984. The gaze clock does not grow here, as the player looks away, so its values are
  // tested as written.
  struct Case {
    const char* what;
    float shown, hate;
    bool revived;
    bool stays, lunges, reviveScreen, quits;
  } cases[] = {
      {"6.0 s shown under 3.0 s of gaze vanishes, lunge or not", 6 - kDt, 2.99f, false, false,
       false, false, false},
      {"a frame short of 6.0 s stays", 6 - 2 * kDt, 2.99f, false, true, false, false, false},
      {"3.0 s of gaze lunges, at 6.0 s too", 6 - kDt, 3.0f, false, true, true, false, false},
      {"under 3.0 s no lunge", 1, 2.99f, false, true, false, false, false},
      {"8.0 s opens the revive screen", 1, 8.0f, false, true, true, true, false},
      {"under 8.0 s it does not", 1, 7.99f, false, true, true, false, false},
      {"5.0 s does not quit before a revive", 1, 5.0f, false, true, true, false, false},
      {"5.0 s quits after a revive", 1, 5.0f, true, true, true, false, true},
      {"under 5.0 s no quit after a revive", 1, 4.99f, true, true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh scene for each row, since a lunge or a quit leaves its marks. Loading replaces the
    // run and with it the objects, so both pointers have to be fetched again.
    load(k随机袭击);
    attacker = &component<随机袭击模式>("袭击模式");
    look = &component<滑动>("角色/空/摄像机");
    attacker->最小出现时间 = attacker->最大出现时间 = 0.5f;
    lookAway();
    stepUntilShown();
    attacker->倒计时隐藏 = c.shown;
    attacker->仇恨值 = c.hate;
    attacker->机会 = c.revived;
    step();
    EXPECT_EQ(active("袭击者"), c.stays);
    EXPECT_EQ(active("袭击者/特效"), c.lunges);
    EXPECT_EQ(active("渲染2"), c.lunges);
    EXPECT_EQ(active("复活界面"), c.reviveScreen);
    // The death event goes with the revive screen; a quit after a revive does not record one.
    EXPECT_EQ(events("death").size(), c.reviveScreen ? 1u : 0u);
    EXPECT_EQ(events("quit").size(), c.quits ? 1u : 0u);
  }
}

// Another's death screen is up: the attacker does not open its revive
// screen over it, and its clocks stand.
TEST_F(RandomAttackerTest, HoldsUnderAnotherDeathScreen) {
  lookAway();
  stepUntilShown();
  // Enough gaze to open the revive screen on the next frame, were no other screen up.
  attacker->仇恨值 = 8.0f;
  attacker->倒计时隐藏 = 1;
  qv::GameObject& screen = run->createObject("死亡界面");
  screen.setActive(false);
  common::openDeathScreen(screen, "monster");
  float shown = attacker->倒计时隐藏;
  step(30);
  EXPECT_FALSE(active("复活界面"));
  EXPECT_EQ(attacker->倒计时隐藏, shown);
  // The one death belongs to the screen opened above; a second would come from the attacker.
  EXPECT_EQ(events("death").size(), 1u);
}

TEST_F(RandomAttackerTest, ReviveReturnsThePlayerToWhereTheLungeBeganAndTheNextCatchQuits) {
  lookAway();
  stepUntilShown();
  const qv::Vec3 start = player().position();
  attacker->仇恨值 = 3.0f;
  step();
  ASSERT_TRUE(active("袭击者/特效"));
  EXPECT_EQ(attacker->获得死亡位置, start);
  // Moving the player after the lunge began tells the stored start apart from the current
  // position, both for the next frame and for the revive.
  player().setPosition(start + qv::Vec3{2, 0, 2});
  step();
  EXPECT_EQ(attacker->获得死亡位置, start) << "taken once per lunge";

  attacker->仇恨值 = 8.0f;
  step();
  ASSERT_TRUE(active("复活界面"));
  attacker->复活();
  EXPECT_EQ(player().position(), start);
  EXPECT_TRUE(attacker->机会);
  for (const char* hidden : {"袭击者", "袭击者/特效", "渲染2", "复活界面"})
    EXPECT_FALSE(active(hidden)) << hidden;
  EXPECT_TRUE(events("quit").empty());

  stepUntilShown();
  // The revive set the flag, so 5.0 s is now enough; the first catch needed 8.0 s.
  attacker->仇恨值 = 5.0f;
  step();
  EXPECT_EQ(events("quit").size(), 1u);
}

// With a scare in the level the second catch shows it first: the face for
// its length, then the quit, once.
TEST_F(RandomAttackerTest, TheSecondCatchShowsTheScareBeforeTheQuit) {
  qv::GameObject& picture = run->createObject("画面");
  picture.setActive(false);
  auto& scare = run->createObject("袭击者惊吓").addComponent<惊吓退出>();
  scare.画面 = &picture;
  scare.时长 = 1.5f;
  scare.带走者 = "袭击者";
  lookAway();
  stepUntilShown();
  // Set directly, this makes the coming catch the second one without playing the first.
  attacker->机会 = true;
  attacker->仇恨值 = 5.0f;
  step();
  EXPECT_TRUE(picture.activeSelf());
  EXPECT_EQ(events("scare").size(), 1u);
  // 90 frames are 1.41 s, short of the scare's 1.5 s; ten more make 1.56 s and pass it.
  step(90);
  EXPECT_TRUE(events("quit").empty()) << "quit before the scare was over";
  step(10);
  EXPECT_EQ(events("quit").size(), 1u);
  EXPECT_EQ(events("scare").size(), 1u);
}

TEST_F(RandomAttackerTest, AttacksOffWhenTheDelayExpiresRestartTheFullDelay) {
  attacker->最小出现时间 = attacker->最大出现时间 = 1.0f;
  全局变量& globals = component<全局变量>("玩家画布");
  // One frame short of the 1.0 s delay, so that the next frame, with attacks off, is the one in
  // which it expires.
  step(63);
  globals.玩家是否可被袭击者攻击 = false;
  step();
  EXPECT_FALSE(active("袭击者"));
  EXPECT_FALSE(active("zi"));
  globals.玩家是否可被袭击者攻击 = true;
  // If the expired delay were merely put on hold, the attacker would appear at once. It takes
  // another 64 frames instead.
  step(63);
  EXPECT_FALSE(active("袭击者"));
  step();
  EXPECT_TRUE(active("袭击者"));
}

TEST_F(RandomAttackerTest, TurnsThePlayerAfterTouchLook) {
  look->玩家旋转.y = look->旋转位置.y = 90;
  stepUntilShown();
  step();
  const qv::Vec3 to = head() - player().position();
  const float towards = qv::normalizeDegrees(std::atan2(to.x, to.z) * 57.29578f);
  // Without this gap, a player left at the look's yaw of 90 could pass for one turned to the
  // attacker.
  ASSERT_GT(std::abs(towards - 90), 5.0f) << "the scene must place it off the look's yaw";
  EXPECT_NEAR(player().eulerAngles().y, towards, 0.05f);
  EXPECT_NEAR(player().eulerAngles().x, 0, 1e-3f);
}

TEST_F(RandomAttackerTest, AppearsOnTheGroundAtLeast1Point5AwayAlongZ) {
  struct Case {
    float radius;
    bool reported;
  } cases[] = {{4.0f, false}, {1.5f, true}, {1.0f, true}};
  for (const Case& c : cases) {
    load(k随机袭击);
    attacker = &component<随机袭击模式>("袭击模式");
    look = &component<滑动>("角色/空/摄像机");
    attacker->最小出现时间 = attacker->最大出现时间 = 0;
    attacker->位置半径 = c.radius;
    lookAway();
    const qv::Vec3 p = player().position();
    for (int i = 0; i < 100; ++i) {
      // Hidden again each time, with both delays at zero, so that every step draws a new position:
      // 100 samples per radius.
      object("袭击者").setActive(false);
      step();
      const qv::Vec3 at = object("袭击者").transform().position();
      const float dz = std::abs(at.z - p.z);
      ASSERT_EQ(at.y, 0.0f);
      ASSERT_LE(std::abs(at.x - p.x), std::max(c.radius, 0.0f));
      if (c.reported) {
        // With no room to draw from, the offset along z falls back to exactly 1.5, even beyond a
        // radius of 1.0.
        ASSERT_EQ(dz, 1.5f) << c.radius;
      } else {
        ASSERT_TRUE(dz >= 1.5f && dz <= c.radius) << dz;
      }
    }
    // The bad radius is used for 100 appearances but logged once only.
    int reports = 0;
    for (const std::string& line : run->log().lines())
      reports += line.find("位置半径: must exceed 1.5") != std::string::npos;
    EXPECT_EQ(reports, c.reported ? 1 : 0) << c.radius;
  }
}

}  // namespace
}  // namespace hostiles::test
