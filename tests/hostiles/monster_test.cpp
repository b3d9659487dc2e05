/*
 * Drives one monster through sight, chase, giving up, catching and sound, setting its fields
 * directly and then stepping single frames. A sighting sets a countdown of 1.0 s; while that runs
 * the monster keeps copying the player's position, and afterwards it heads for the last copy. The
 * set-up already plays one frame with the player in view, so a test begins with the countdown full
 * and the chase not yet raised. Tests that need a quiet monster untag the player and zero the
 * countdown first. The navigation agent is held still so distances stay as measured.
 */
#include <cmath>
#include <limits>

#include "common/screen.h"
#include "hostiles/monster.h"
#include "hostiles_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/box_collider.h"
#include "player/death_camera.h"

namespace hostiles::test {
namespace {

constexpr float kFar = std::numeric_limits<float>::infinity();

class MonsterTest : public HostilesTest {
 protected:
  怪* monster = nullptr;

  // The monster 8 m in front of the player, looking at them, held in place.
  void SetUp() override {
    // The order matters: the step starts the components and lets the monster see the player, and
    // only then is the agent stopped, so that starting up cannot undo the hold.
    load(k怪);
    monster = &component<怪>("怪");
    step();
    component<qv::NavMeshAgent>("怪").isStopped = true;
  }
  qv::Vec3 me() { return monster->transform().position(); }
  // Out of sight from now on: the ray's first hit is not tagged "玩家".
  void blindfold() { player().gameObject().setTag("Untagged"); }
  // Calls the look directly, without a frame, so nothing counts down in between. From zero, the
  // countdown can read exactly 1.0 only if this look was a sighting.
  bool sees() {
    monster->延迟时间 = 0;
    monster->寻找玩家();
    return monster->延迟时间 == 1.0f;
  }
};

TEST_F(MonsterTest, SightBandAndConeAreStrict) {
  // Turned off the straight line so that the angle to the player is a fraction between 29 and 40
  // degrees. The cone is a whole number, so the floor and the ceiling of the angle are the nearest
  // cones on either side; a whole angle would make them equal.
  monster->transform().setRotation(qv::Quat::euler(0, 210, 0));
  const float d = qv::distance(me(), player().position());
  const float angle = qv::angle(monster->transform().forward(), player().position() - me());
  ASSERT_GT(angle, 29.0f);
  ASSERT_LT(angle, 40.0f);
  ASSERT_NE(angle, std::floor(angle));
  // The bounds are tested at the measured distance itself and at the next float beside it. At d
  // the player is unseen for either bound; one float further out for the outer, or further in for
  // the inner, they are seen.
  struct Case {
    const char* what;
    float outer, inner;
    int cone;
    bool seen;
  } cases[] = {
      {"exactly at the outer bound", d, 1, 90, false},
      {"just inside the outer bound", std::nextafter(d, kFar), 1, 90, true},
      {"exactly at the inner bound", 20, d, 90, false},
      {"just outside the inner bound", 20, std::nextafter(d, 0.0f), 90, true},
      {"a cone a fraction too narrow", 20, 1, int(std::floor(angle)), false},
      {"a cone just wide enough", 20, 1, int(std::ceil(angle)), true},
  };
  for (const Case& c : cases) {
    monster->抵达距离玩家 = c.outer;
    monster->到达一定距离攻击 = c.inner;
    monster->面向角度 = c.cone;
    EXPECT_EQ(sees(), c.seen) << c.what;
  }
}

TEST_F(MonsterTest, OnlyAClearRayToThePlayerIsASighting) {
  EXPECT_TRUE(sees()) << "in the open";
  object("障碍").setActive(true);
  EXPECT_FALSE(sees()) << "behind an obstacle";
  object("障碍").setActive(false);
  blindfold();
  EXPECT_FALSE(sees()) << "the first hit is an untagged body";
}

TEST_F(MonsterTest, ASightingTakesEffectOneFrameLate) {
  // The first frame saw the player: the countdown is set, the chase not yet.
  EXPECT_EQ(monster->延迟时间, 1.0f);
  EXPECT_FALSE(monster->追逐);
  EXPECT_FALSE(active("后处理"));
  step();
  EXPECT_TRUE(monster->追逐);
  EXPECT_TRUE(active("后处理"));
  // The chase sound starts in the same frame that raises the chase.
  auto& source = component<qv::AudioSource>("怪");
  EXPECT_TRUE(source.isPlaying());
  ASSERT_NE(source.clip(), nullptr);
  EXPECT_EQ(source.clip()->name, "追逐");
}

TEST_F(MonsterTest, TheLastKnownPlaceFollowsThePlayerForOneSecond) {
  step();
  ASSERT_TRUE(monster->追逐);
  blindfold();
  // 1.0 s of memory at 1/64 s a frame: 64 frames follow the player.
  for (int frame = 1; frame <= 64; ++frame) {
    // The player moves 5 cm before each frame, so equality shows that the monster copied the
    // position within that very frame and not one behind.
    player().setPosition({0.05f * frame, 1, 0});
    step();
    ASSERT_EQ(monster->位置, player().position()) << "frame " << frame;
  }
  const qv::Vec3 last = monster->位置;
  // Frame 65 has no memory left, so this jump must go unnoticed.
  player().setPosition({-3, 1, -3});
  step();
  EXPECT_EQ(monster->位置, last);
  EXPECT_TRUE(monster->追逐) << "it heads for the last known place";
}

TEST_F(MonsterTest, GivesUpOnlyNearTheLastPlaceOnceTheMemoryRanOut) {
  step();
  blindfold();
  // Within 2.0 of the monster while the memory runs: the next frame's memory
  // raises the chase again each time.
  player().setPosition(me() + qv::Vec3{1.5f, 1, 0});
  // The place is sqrt(1.5² + 1²) = 1.80 m away, inside the 2.0 m at which a chase is dropped, yet
  // the effect has to stay on through the 64 frames.
  for (int frame = 1; frame <= 64; ++frame) {
    step();
    ASSERT_TRUE(active("后处理")) << "frame " << frame;
  }
  // The first frame without memory: nothing raises the chase again, so being near the place now
  // ends it.
  step();
  EXPECT_FALSE(monster->追逐);
  EXPECT_FALSE(active("后处理"));

  // Giving up needs less than 2.0 m: at exactly 2.0 the chase goes on. The distance is asserted
  // first, since a rounding error in the sum would move the row across the bound.
  struct Case {
    float distance;
    bool chasing;
  } cases[] = {{2.0f, true}, {1.99f, false}};
  for (const Case& c : cases) {
    monster->位置 = me() + qv::Vec3{c.distance, 0, 0};
    ASSERT_EQ(qv::distance(me(), monster->位置), c.distance);
    monster->追逐 = true;
    step();
    EXPECT_EQ(monster->追逐, c.chasing) << c.distance;
  }
}

TEST_F(MonsterTest, ContactCatchesOnceEvenInsideTheInnerBound) {
  auto& deathCamera = component<死亡摄像机>("怪/死亡视角");
  deathCamera.速度 = 0;  // no glide: it stays where the catch put it
  // Read before the catch moves the camera, to compare with the pose that the camera stored for
  // itself.
  const qv::Vec3 authored = object("怪/死亡视角").transform().localPosition();
  EXPECT_EQ(deathCamera.位置, authored) << "the pose to return to, taken on the first frame";

  player().setPosition(me() + qv::Vec3{0.3f, 1, 0});
  step(2);  // a physics step, in which the trigger meets the player
  ASSERT_TRUE(active("怪/死亡视角"));
  EXPECT_TRUE(component<qv::NavMeshAgent>("怪").isStopped);
  EXPECT_FALSE(component<qv::BoxCollider>("怪").enabled());
  // The death camera starts from the player's own eye, so the view does not jump when it takes
  // over.
  const qv::Vec3 eye = object("角色/空/摄像机").transform().position();
  EXPECT_LT(qv::distance(object("怪/死亡视角").transform().position(), eye), 1e-4f);

  // Hides the death view and walks the player out and back in. With the collider still enabled
  // this second entry would show the view again.
  object("怪/死亡视角").setActive(false);
  player().setPosition({0, 1, 0});
  step(3);
  player().setPosition(me() + qv::Vec3{0.3f, 1, 0});
  step(3);
  EXPECT_FALSE(active("怪/死亡视角")) << "the trigger is off for good";
}

TEST_F(MonsterTest, TheChaseSoundStartsOnSilenceAndStopsOnlyItself) {
  // A player in view would raise the chase by itself and turn the patrolling rows into chasing
  // ones.
  blindfold();
  auto& source = component<qv::AudioSource>("怪");
  qv::AudioClip* chase = run->assets().find<qv::AudioClip>("追逐");
  qv::AudioClip* other = run->assets().find<qv::AudioClip>("冲刺");
  // A null clip to play means silence beforehand. The chase sound never replaces another clip, and
  // a patrol stops the chase sound but leaves another clip running.
  struct Case {
    const char* what;
    bool chasing;
    qv::AudioClip* playing;
    qv::AudioClip* clipAfter;
    bool playingAfter;
  } cases[] = {
      {"chasing in silence", true, nullptr, chase, true},
      {"chasing while another clip plays", true, other, other, true},
      {"patrolling with the chase sound on", false, chase, chase, false},
      {"patrolling with another clip on", false, other, other, true},
  };
  for (const Case& c : cases) {
    source.stop();
    if (c.playing) {
      source.setClip(c.playing);
      source.play();
    }
    monster->追逐 = c.chasing;
    monster->延迟时间 = 0;
    // Five metres off is beyond the 2.0 m of giving up, so the chasing rows are still chasing when
    // the sound is chosen.
    monster->位置 = me() + qv::Vec3{0, 0, -5};
    step();
    EXPECT_EQ(source.clip(), c.clipAfter) << c.what;
    EXPECT_EQ(source.isPlaying(), c.playingAfter) << c.what;
  }
}

}  // namespace
}  // namespace hostiles::test

namespace hostiles::test {
namespace {

// While a death screen is up the monster stands silent; once it is gone (a
// revive) it chases on.
TEST_F(MonsterTest, HoldsSilentWhileADeathScreenIsUp) {
  auto& agent = component<qv::NavMeshAgent>("怪");
  auto& source = component<qv::AudioSource>("怪");
  // The set-up left the agent held, which would hide whether the death screen is what stops it.
  agent.isStopped = false;
  monster->追逐 = true;
  monster->延迟时间 = 0;
  monster->位置 = me() + qv::Vec3{0, 0, -5};
  step();
  ASSERT_TRUE(source.isPlaying()) << "chasing";
  qv::GameObject& screen = run->createObject("死亡界面");
  screen.setActive(false);
  common::openDeathScreen(screen, "test");
  step();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(agent.isStopped);
  // Taken once the monster is already held. The new place set next would become the destination if
  // it still acted.
  qv::Vec3 target = agent.destination();
  // Three metres keeps the place outside the 2.0 m of giving up, so the chase is still on when the
  // screen goes away.
  monster->位置 = me() + qv::Vec3{3, 0, 0};
  step(10);
  EXPECT_EQ(agent.destination(), target) << "it does not act";
  EXPECT_FALSE(source.isPlaying());
  screen.setActive(false);
  step();
  EXPECT_FALSE(agent.isStopped);
  EXPECT_TRUE(source.isPlaying()) << "chasing again";
}

}  // namespace
}  // namespace hostiles::test
