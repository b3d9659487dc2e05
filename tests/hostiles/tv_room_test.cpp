/*
 * Exercises the hostiles of the television room one at a time: the watcher that catches an
 * unhidden player, the follower with its walking flag and its threat events, the light that glides
 * to the player, and the sofa switch that swaps the level's objects. Time limits are counted in
 * frames of 1/64 s, and distance limits are tested at the measured distance and at the next float
 * above it. Tests with several rows mostly reload the scene for each, since catches and threat
 * events would otherwise carry over.
 */
#include <cmath>
#include <limits>
#include <set>

#include "hostiles/glide_follower.h"
#include "hostiles/tracking_follower.h"
#include "hostiles/tv_level_switch.h"
#include "hostiles/tv_watcher.h"
#include "hostiles_fixture.h"
#include "platform/animation/animator.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "player/hiding_panel.h"

namespace hostiles::test {
namespace {

constexpr float kFar = std::numeric_limits<float>::infinity();

class TvRoomTest : public HostilesTest {
 protected:
  void SetUp() override { load(k电视); }
};

TEST_F(TvRoomTest, TheWatcherCatchesAnyUnhiddenFrameFromFiveSecondsAndLeavesAtTen) {
  constexpr int kFive = 320, kTen = 640;  // frames of 1/64 s
  struct Case {
    const char* what;
    // An empty set means that the player never hides. Otherwise they hide on all frames but those
    // listed.
    std::set<int> unhidden;  // frames of the appearance, from 1
    int caughtAt;            // 0: never
  } cases[] = {
      {"never hiding: caught at exactly 5.0 s", {}, kFive},
      {"hiding from the grace period on", {1, 2, kFive - 1}, 0},
      {"a single frame out of hiding", {400}, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load(k电视);
    auto& watcher = component<电视巡逻>("巡逻");
    auto& hiding = component<躲藏系统>("躲藏面板");
    // No delay, so the watcher appears on the first frame and the loop's frame number is also the
    // age of the appearance.
    watcher.最小出现时间 = watcher.最大出现时间 = 0;
    const bool hidesByDefault = !c.unhidden.empty();
    int caughtAt = 0;
    for (int frame = 1; frame <= kTen; ++frame) {
      hiding.是否躲藏 = hidesByDefault && !c.unhidden.count(frame);
      step();
      // Keeps the first frame only, as the face stays up after the catch.
      if (!caughtAt && active("涂脸"))
        caughtAt = frame;
      // Frame 639, in the caught rows too: a catch does not send the watcher away early.
      if (frame == kTen - 1) {
        EXPECT_TRUE(active("守望者")) << "still there just before 10.0 s";
      }
    }
    EXPECT_EQ(caughtAt, c.caughtAt);
    EXPECT_EQ(active("角色"), c.caughtAt == 0);
    EXPECT_EQ(events("death").size(), c.caughtAt ? 1u : 0u);
    if (c.caughtAt == 0) {
      EXPECT_FALSE(active("守望者")) << "gone at exactly 10.0 s";
      // The timer returns to zero when the watcher leaves.
      EXPECT_EQ(watcher.出现时间, 0.0f);
    }
  }
}

TEST_F(TvRoomTest, TheFollowerWalksFromTheBrakingDistanceOnAndFollowsWithoutAnAnimator) {
  auto& follower = component<追踪摄像机>("跟随者");
  auto& agent = component<qv::NavMeshAgent>("跟随者");
  auto& animator = component<qv::Animator>("跟随者");
  step();
  // Stopped before the distance is measured; a moving follower would shift the bound under test.
  agent.isStopped = true;
  const float d = qv::distance(follower.transform().position(), player().position());
  struct Case {
    float braking;
    bool walking;
  } cases[] = {{d, true}, {std::nextafter(d, kFar), false}};
  // It walks while the distance is at least the braking distance: equal still walks, one float
  // more of braking stands still.
  for (const Case& c : cases) {
    follower.距离刹车 = c.braking;
    step();
    EXPECT_EQ(animator.getBool("qqq"), c.walking) << c.braking;
  }

  follower.动画 = nullptr;
  agent.isStopped = false;
  player().setPosition({4, 1, 2});
  step();
  EXPECT_NEAR(agent.destination().x, 4, 1e-3f);
  EXPECT_NEAR(agent.destination().z, 2, 1e-3f);
}

// The follower is met when the player could see it (a clear line within
// its notice reach) or hear its steps (while its gait walks, through walls).
TEST_F(TvRoomTest, TheFollowerIsMetInSightOrByItsStepsOnceEachTimeThePlayerComesNear) {
  // Both wall rows are 3.5 m apart, nearer than the 7 m sighting, so the wall is what blocks the
  // view and the gait alone decides whether the follower is met.
  struct Case {
    const char* what;
    qv::Vec3 follower, player;
    bool gait;
    std::size_t seen;
  } cases[] = {
      {"in sight, 7 m away", {0, 0, -6}, {0, 1, 1}, true, 1},
      {"out of reach in the open", {0, 0, -8}, {0, 1, 8}, true, 0},
      {"behind the wall, its steps heard", {0, 0, -8}, {0, 1, -11.5f}, true, 1},
      {"behind the wall, standing still", {0, 0, -8}, {0, 1, -11.5f}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load(k电视);
    auto& follower = component<追踪摄像机>("跟随者");
    auto& agent = component<qv::NavMeshAgent>("跟随者");
    agent.isStopped = true;
    // Without an animator there is no gait and so no steps to hear.
    if (!c.gait)
      follower.动画 = nullptr;
    follower.transform().setPosition(c.follower);
    player().setPosition(c.player);
    // Ten frames near the follower must still add up to a single event.
    step(10);
    EXPECT_EQ(events("threat").size(), c.seen);
  }

  // Once while the player stays near, again after they were out of reach.
  load(k电视);
  component<qv::NavMeshAgent>("跟随者").isStopped = true;
  object("跟随者").transform().setPosition({0, 0, -6});
  // The distances are 7, 6, 14 and 7 m. The first two are one meeting, 14 m ends it, and the
  // return makes the second event.
  for (float z : {1.0f, 0.0f, 8.0f, 1.0f})
    player().setPosition({0, 1, z}), step(5);
  std::vector<std::string> seen = events("threat");
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_NE(seen[0].find(R"("by":"follower","kind":"seen")"), std::string::npos) << seen[0];
}

TEST_F(TvRoomTest, TheGlideClosesAFractionOfTheGapCappedAtAll) {
  // The fraction is speed times frame time, at most 1: 32 / 64 closes half the gap, 64 / 64 all of
  // it, and 1000 / 64 = 15.6 is cut to 1, without which the light would overshoot.
  struct Case {
    float speed;
    float fraction;
  } cases[] = {{1000, 1}, {64, 1}, {32, 0.5f}, {0, 0}};
  for (const Case& c : cases) {
    load(k电视);
    auto& glide = component<跟踪角色>("光");
    glide.速度 = c.speed;
    const qv::Vec3 from = glide.transform().position(), to = player().position();
    step();
    const qv::Vec3 at = glide.transform().position();
    if (c.fraction == 1) {
      EXPECT_EQ(at, to) << c.speed;
    } else {
      EXPECT_LT(qv::distance(at, from + (to - from) * c.fraction), 1e-5f) << c.speed;
    }
  }
}

TEST_F(TvRoomTest, TheSofaSwitchFiresOnlyStrictlyWithinItsRadiusAndOnce) {
  const float d = qv::distance(object("沙发区").transform().position(), player().position());
  // A radius equal to the distance must not fire, even over three frames.
  component<电视关卡临时脚本>("沙发区").射线检测距离 = d;
  step(3);
  EXPECT_TRUE(active("画布1")) << "exactly at the radius";
  EXPECT_NE(find("沙发区"), nullptr);

  component<电视关卡临时脚本>("沙发区").射线检测距离 = std::nextafter(d, kFar);
  step();
  // The switch destroys its own object, which is what keeps it from firing twice.
  EXPECT_EQ(find("沙发区"), nullptr);
  for (const char* off : {"画布1", "遥感1"})
    EXPECT_FALSE(active(off)) << off;
  for (const char* on : {"画布2", "遥感2", "花屏", "故障"})
    EXPECT_TRUE(active(on)) << on;
  step(126);  // 2.0 s after the switch, less a frame
  EXPECT_NE(find("故障"), nullptr);
  // 126 + 2 = 128 frames after the switch make the 2.0 s, when one effect is destroyed and the
  // other stays.
  step(2);
  EXPECT_EQ(find("故障"), nullptr);
  EXPECT_TRUE(active("花屏")) << "left on";
}

}  // namespace
}  // namespace hostiles::test
