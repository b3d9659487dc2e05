/*
 * Deactivates its object on awake unless the stored quality is the highest; the battery saver
 * plays no part.
 */
#include "settings/highest_quality_only.h"

#include "settings/quality_presets.h"

QV_DEFINE_TYPE(初始高品质显示, "初始高品质显示", qv::Component)

void 初始高品质显示::reflect(qv::TypeBuilder<初始高品质显示>&) {}

void 初始高品质显示::awake() {
  if (settings::storedQuality(run()) != settings::kHighestQuality)
    gameObject().setActive(false);
}
