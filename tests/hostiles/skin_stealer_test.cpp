/*
 * Checks the two behaviours of the skin stealer scene: a stealer that changes with the player's
 * distance, and a survivor that wanders between two corners. For the stealer, the bodies stay put
 * and the greeting and chase distances are moved around the current distance, which selects the
 * far, rush or reveal zone for the next frame. For the survivor, the mode timer is forced to run
 * out so that each step draws a new mode. Reloading the scene replaces its components, so pointers
 * are fetched again after each load.
 */
#include <cmath>
#include <limits>

#include "hostiles/skin_stealer.h"
#include "hostiles/survivor.h"
#include "hostiles_fixture.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "player/camera_shake.h"

namespace hostiles::test {
namespace {

// Serves as the direction for std::nextafter, which then gives the smallest float above a
// distance.
constexpr float kFar = std::numeric_limits<float>::infinity();

class SkinStealerTest : public HostilesTest {
 protected:
  切皮者代码* stealer = nullptr;
  qv::NavMeshAgent* agent = nullptr;
  Shake* shake = nullptr;

  // The player far away on the first frame; the stealer held in place.
  void start() {
    load(k切皮者);
    stealer = &component<切皮者代码>("切皮者");
    agent = &component<qv::NavMeshAgent>("切皮者");
    shake = &component<Shake>("角色/空/摄像机");
    step();
    // Stopping the agent keeps d() constant between steps, which the zone thresholds rely on. The
    // stealer still sets the agent's speed, so that stays testable.
    agent->isStopped = true;
  }
  void SetUp() override { start(); }
  float d() { return qv::distance(stealer->transform().position(), player().position()); }
  void distances(float greet, float chase) {
    stealer->与玩家打招呼的距离 = greet;
    stealer->追逐玩家的距离 = chase;
  }
  enum Zone { kFarZone, kRushZone, kRevealZone };
  // Selects a zone by placing both thresholds around the present distance. At a distance of 10,
  // far uses 8 and 7, rush 11 and 9, reveal 12 and 11; the step then lets the stealer react.
  void enter(Zone zone) {
    const float at = d();
    if (zone == kFarZone)
      distances(at - 2, at - 3);
    if (zone == kRushZone)
      distances(at + 1, at - 1);
    if (zone == kRevealZone)
      distances(at + 2, at + 1);
    step();
  }
  // The stealer carries a wandering component of its own, which runs while the player is far and
  // is switched off in a rush or a reveal.
  bool survivorOn() { return component<求生者代码>("切皮者").enabled(); }
};

TEST_F(SkinStealerTest, ZonesAreStrictAndAChaseDistanceAboveTheGreetingSkipsTheRush) {
  struct Case {
    const char* what;
    float greetOff, chaseOff;  // added to the distance; NAN: the next float up
    bool rushing, revealed;
    float speed;
  } cases[] = {
      {"exactly at the chase distance rushes", 1, 0, true, false, 5.0f},
      {"exactly at the greeting distance stays far", 0, -1, false, false, 3.5f},
      {"just inside the chase distance reveals", 1, NAN, false, true, 3.5f},
      {"a chase distance above the greeting one reveals at once", 0.5f, 1, false, true, 3.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start();
    const float at = d();
    // Equality and the next float up sit on either side of the strict comparison: a chase distance
    // equal to the player's distance still rushes, one float more reveals.
    distances(at + c.greetOff, std::isnan(c.chaseOff) ? std::nextafter(at, kFar) : at + c.chaseOff);
    step();
    EXPECT_EQ(active("切皮者/渲染器显示"), c.rushing);
    EXPECT_EQ(shake->攻击, c.rushing);
    EXPECT_EQ(active("切皮者/切皮"), c.revealed);
    EXPECT_EQ(active("切皮者/伪装"), !c.revealed) << "the rush keeps the disguise on";
    EXPECT_EQ(stealer->是否启动, c.revealed);
    EXPECT_EQ(survivorOn(), !c.rushing && !c.revealed);
    EXPECT_EQ(agent->speed, c.speed);
    EXPECT_EQ(component<qv::AudioSource>("切皮者").isPlaying(), c.rushing);
  }
}

TEST_F(SkinStealerTest, OneShakePerRushStart) {
  enter(kRushZone);
  ASSERT_TRUE(shake->攻击);
  // Cleared by hand so that a second shake request would be visible as the flag turning true
  // again.
  shake->攻击 = false;
  enter(kRushZone);
  EXPECT_FALSE(shake->攻击) << "still the same rush";

  // The shake goes with switching 渲染器显示 on. Going far without a reveal leaves that object on, so
  // the following rush has nothing to switch.
  enter(kFarZone);
  EXPECT_TRUE(active("切皮者/渲染器显示")) << "left on without a reveal";
  enter(kRushZone);
  EXPECT_FALSE(shake->攻击) << "so the next rush starts without a shake";

  // Passing through the reveal switches 渲染器显示 off, which arms the shake for the next rush. The far
  // zone after it puts the disguise back on.
  enter(kRevealZone);
  enter(kFarZone);
  EXPECT_FALSE(active("切皮者/渲染器显示")) << "hidden after a reveal";
  enter(kRushZone);
  EXPECT_TRUE(shake->攻击);
  EXPECT_TRUE(active("切皮者/伪装")) << "back from far, in disguise";
}

TEST_F(SkinStealerTest, FallingBackFromTheRevealToTheRushKeepsTheTrueForm) {
  enter(kRevealZone);
  // Only the speed follows the zone here. The disguise returned by way of the far zone in the test
  // above; a direct step back to the rush does not restore it.
  enter(kRushZone);
  EXPECT_TRUE(active("切皮者/切皮"));
  EXPECT_FALSE(active("切皮者/伪装"));
  EXPECT_EQ(agent->speed, 5.0f);
}

TEST_F(SkinStealerTest, AnyBodyInTheTriggerQuits) {
  // Read once before the loop; each start() reloads the same scene, so the position holds for both
  // cases.
  const qv::Vec3 at = stealer->transform().position();
  struct Case {
    const char* what;
    bool player;
  } cases[] = {{"the player", true}, {"a falling crate", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start();
    if (c.player) {
      player().setPosition(at + qv::Vec3{0.3f, 1, 0});
    } else {
      qv::GameObject& crate = run->createObject("箱子");
      // Starts 3 above the stealer and needs the rigidbody to fall into the trigger, so entry by
      // physics is covered as well as a placed player.
      crate.transform().setPosition(at + qv::Vec3{0, 3, 0});
      crate.addComponent<qv::BoxCollider>().size = {0.4f, 0.4f, 0.4f};
      crate.addComponent<qv::Rigidbody>();
    }
    // Allows up to 120 frames, 1.875 s, for the fall, and stops at the first quit event.
    for (int i = 0; i < 120 && events("quit").empty(); ++i)
      step();
    EXPECT_EQ(events("quit").size(), 1u);
    EXPECT_TRUE(run->log().contains("退出游戏"));
  }
}

class SurvivorTest : public HostilesTest {};

TEST_F(SurvivorTest, ModesDriveTheAnimatorAndTheDestination) {
  struct Case {
    const char* what;
    // With both corners on one x the range to draw from has no width, and the drawn x must equal
    // that value exactly.
    bool sharedX;
  } cases[] = {{"a rectangle", false}, {"corners on one x", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load(k切皮者);
    求生者代码& survivor = component<求生者代码>("求生者");
    qv::Transform& corner1 = object("求生者角1").transform();
    qv::Transform& corner2 = object("求生者角2").transform();
    if (c.sharedX)
      corner2.setPosition({corner1.position().x, 0, corner2.position().z});
    // The corners may lie in either order, hence the min and max in the range checks below.
    const float x1 = corner1.position().x, x2 = corner2.position().x;
    const float z1 = corner1.position().z, z2 = corner2.position().z;
    qv::Animator& animator = component<qv::Animator>("求生者");
    auto& agent = component<qv::NavMeshAgent>("求生者");
    step();
    bool seen[3] = {};
    // Repeats until each mode has almost surely come up: with three equally likely modes, 60 draws
    // would miss one about once in 12 billion runs.
    for (int draw = 0; draw < 60; ++draw) {
      // Must be read before the step, because mode 2 leaves "qqq" as it was and the old value is
      // then the expected one.
      const bool walkedBefore = animator.getBool("qqq");
      survivor.时间 = survivor.随机时间;  // the next frame draws a new mode
      step();
      const int mode = survivor.随机值;
      ASSERT_TRUE(mode >= 0 && mode < 3);
      seen[mode] = true;
      // Mode 0 clears "qqq", mode 1 sets it and mode 2 keeps it, while "ddd" is on in mode 2
      // alone.
      EXPECT_EQ(animator.getBool("qqq"), mode == 1 || (mode == 2 && walkedBefore)) << mode;
      EXPECT_EQ(animator.getBool("ddd"), mode == 2);
      const qv::Vec3 p = survivor.位置;
      EXPECT_EQ(p.y, 0.0f);
      EXPECT_TRUE(p.x >= std::min(x1, x2) && p.x <= std::max(x1, x2));
      EXPECT_TRUE(p.z >= std::min(z1, z2) && p.z <= std::max(z1, z2));
      if (c.sharedX) {
        EXPECT_EQ(p.x, x1);
      }
      // Mode 1 walks to the drawn point. In the other modes the destination is the survivor's own
      // position, which makes it stand still.
      const qv::Vec3 goal = mode == 1 ? p : survivor.transform().position();
      EXPECT_NEAR(agent.destination().x, goal.x, 0.05f);
      EXPECT_NEAR(agent.destination().z, goal.z, 0.05f);
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
  }
}

}  // namespace
}  // namespace hostiles::test
