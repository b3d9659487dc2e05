#include <gtest/gtest.h>

#include <utility>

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
  o.setActive(false);
  auto& p = o.addComponent<ParticleEffect>();
  p.loop = false;
  p.duration = 1;
  o.setActive(true);
  EXPECT_TRUE(p.isPlaying());
  for (int i = 0; i < 3; ++i)
    run.frame(0.25f);
  p.play();  // already playing: no restart
  run.frame(0.25f);
  EXPECT_FALSE(p.isPlaying());
  p.loop = true;
  p.play();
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
    v.weight = weight;
    EXPECT_FLOAT_EQ(v.shownWeight(), shown);
  }
  v.setEnabled(false);
  EXPECT_EQ(v.shownWeight(), 0);
}

}  // namespace
}  // namespace qv
