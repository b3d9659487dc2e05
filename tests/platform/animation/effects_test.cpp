/*
 * Checks when particle and screen effects count as live, and that the animation system's lists
 * follow them. The first two tests drive one component each, through frames or direct calls. The
 * last one makes, copies, disables and destroys effects, comparing the system's lists with the
 * expected members after each change. List order is not part of the contract here, so both sides
 * are sorted by address first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

#include "platform/animation/animation_system.h"
#include "platform/animation/particle_effect.h"
#include "platform/animation/register_types.h"
#include "platform/animation/screen_effect_volume.h"
#include "platform/core/run.h"

namespace qv {
namespace {

const Registry& effectsRegistry() {
  static Registry r = [] {
    Registry reg;
    registerAnimationTypes(reg);
    return reg;
  }();
  return r;
}

TEST(EffectsTest, ParticleEffectPlaysForItsDurationUnlessItLoops) {
  qv::Run run{effectsRegistry(), RunOptions{.echoLog = false}};
  GameObject& o = run.createObject("warning");
  // Kept off until the fields are set, so the effect starts with the duration and loop flag given
  // here.
  o.setActive(false);
  auto& p = o.addComponent<ParticleEffect>();
  p.loop = false;
  p.duration = 1;
  o.setActive(true);
  EXPECT_TRUE(p.isPlaying());
  for (int i = 0; i < 3; ++i)
    run.frame(0.25f);
  // Three frames have used 0.75 of the 1 s. A restart here would leave the effect playing after
  // the next frame; without one, that frame ends it.
  p.play();  // already playing: no restart
  run.frame(0.25f);
  EXPECT_FALSE(p.isPlaying());
  p.loop = true;
  p.play();
  // Eight frames are 2 s, twice the duration, so only looping can keep it playing.
  for (int i = 0; i < 8; ++i)
    run.frame(0.25f);
  EXPECT_TRUE(p.isPlaying());
  o.setActive(false);
  EXPECT_FALSE(p.isPlaying());
}

TEST(EffectsTest, ScreenEffectShowsItsWeightClampedOnlyWhileLive) {
  qv::Run run{effectsRegistry(), RunOptions{.echoLog = false}};
  auto& v = run.createObject("effect").addComponent<ScreenEffectVolume>();
  const std::pair<float, float> cases[] = {{-0.4f, 0}, {0.3f, 0.3f}, {1.7f, 1}};
  for (auto [weight, shown] : cases) {
    // The field takes values out of range as they are; the limit is applied when shownWeight is
    // asked.
    v.weight = weight;
    EXPECT_FLOAT_EQ(v.shownWeight(), shown);
  }
  // The weight is still 1.7 from the last case, so the 0 below comes from being switched off.
  v.setEnabled(false);
  EXPECT_EQ(v.shownWeight(), 0);
}

// This overload copies the system's list, which must not itself be reordered by a test.
template <class T>
std::vector<T*> sorted(std::span<T* const> list) {
  std::vector<T*> v(list.begin(), list.end());
  std::sort(v.begin(), v.end());
  return v;
}

// Takes the expected members. Callers name T explicitly because it cannot be deduced from a braced
// list.
template <class T>
std::vector<T*> sorted(std::vector<T*> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// The renderer draws what these lists hold each frame: an effect made after
// the scene loaded must join, and one that goes must leave before its memory.
TEST(EffectsTest, LiveEffectsJoinAndLeaveTheListsTheRendererReads) {
  qv::Run run{effectsRegistry(), RunOptions{.echoLog = false}};
  // Made before the system exists, so installing it has to pick up effects that are already live.
  GameObject& early = run.createObject("dust");
  auto& first = early.addComponent<ParticleEffect>();
  AnimationSystem& animation = installAnimation(run, {});
  EXPECT_EQ(sorted(animation.particleEffects()), sorted<ParticleEffect>({&first}))
      << "live before the system was installed";

  run.frame(0.1f);
  auto& copy = *run.instantiate(early).getComponent<ParticleEffect>();
  EXPECT_EQ(sorted(animation.particleEffects()), sorted<ParticleEffect>({&first, &copy}));
  EXPECT_NE(copy.seed(), first.seed()) << "a copy does not mirror its original's particles";

  // The first leaves its slot to the copy, which must still be removable.
  first.setEnabled(false);
  EXPECT_EQ(sorted(animation.particleEffects()), sorted<ParticleEffect>({&copy}));
  first.setEnabled(true);
  // Destroys the whole object, but not until the next frame: both effects stay listed up to then.
  run.destroy(copy.gameObject());
  EXPECT_EQ(animation.particleEffects().size(), 2u) << "queued destruction waits for the frame";
  run.frame(0.1f);
  EXPECT_EQ(sorted(animation.particleEffects()), sorted<ParticleEffect>({&first}));

  GameObject& room = run.createObject("room");
  auto& tired = run.createObject("tired", &room.transform()).addComponent<ScreenEffectVolume>();
  auto& torn = run.createObject("torn").addComponent<ScreenEffectVolume>();
  EXPECT_EQ(sorted(animation.screenEffects()), sorted<ScreenEffectVolume>({&tired, &torn}));
  // Switching off the parent takes the child's effect off the list, though the child itself was
  // not touched.
  room.setActive(false);
  EXPECT_EQ(sorted(animation.screenEffects()), sorted<ScreenEffectVolume>({&torn}));
  room.setActive(true);
  // Unlike destroy, this takes effect at once, so the list is checked without a frame in between.
  run.destroyImmediate(torn);
  EXPECT_EQ(sorted(animation.screenEffects()), sorted<ScreenEffectVolume>({&tired}));
}

}  // namespace
}  // namespace qv
