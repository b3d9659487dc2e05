/*
 * Works out the weight an effect is drawn with, and lists the volume with the animation system
 * from onEnable to onDisable, if there is one.
 */
#include "platform/animation/screen_effect_volume.h"

#include <algorithm>

#include "platform/animation/animation_system.h"
#include "platform/core/run.h"

namespace qv {

QV_DEFINE_TYPE(ScreenEffectVolume, "ScreenEffectVolume", Component)

void ScreenEffectVolume::reflect(TypeBuilder<ScreenEffectVolume>& type) {
  type.field("effect", &ScreenEffectVolume::effect).field("weight", &ScreenEffectVolume::weight);
}

float ScreenEffectVolume::shownWeight() const {
  // Written as !(weight > 0) so that NaN gives 0 too. A weight of 1.7 gives 1.
  if (!isActiveAndEnabled() || !(weight > 0))
    return 0;
  return std::min(weight, 1.0f);
}

void ScreenEffectVolume::onEnable() {
  if (auto* animation = run().system<AnimationSystem>())
    animation->add(*this);
}

void ScreenEffectVolume::onDisable() {
  if (auto* animation = run().system<AnimationSystem>())
    animation->remove(*this);
}

}  // namespace qv
