#include "platform/animation/screen_effect_volume.h"

#include <algorithm>

namespace qv {

QV_DEFINE_TYPE(ScreenEffectVolume, "ScreenEffectVolume", Component)

void ScreenEffectVolume::reflect(TypeBuilder<ScreenEffectVolume>& type) {
  type.field("effect", &ScreenEffectVolume::effect).field("weight", &ScreenEffectVolume::weight);
}

float ScreenEffectVolume::shownWeight() const {
  if (!isActiveAndEnabled() || !(weight > 0))
    return 0;
  return std::min(weight, 1.0f);
}

}  // namespace qv
