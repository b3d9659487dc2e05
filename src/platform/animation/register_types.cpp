/*
 * Hands the registry the animation asset and component types, one add call for each, so a further
 * type needs its own line.
 */
#include "platform/animation/register_types.h"

#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/animation/particle_effect.h"
#include "platform/animation/screen_effect_volume.h"

namespace qv {

void registerAnimationTypes(Registry& registry) {
  registry.add<AnimatorController>();
  registry.add<Animator>();
  registry.add<ParticleEffect>();
  registry.add<ScreenEffectVolume>();
}

}  // namespace qv
