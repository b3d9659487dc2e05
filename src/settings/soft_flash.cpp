/*
 * Sets an image's alpha whenever its object is enabled: 0 under reduced flashing, the authored
 * value otherwise.
 */
#include "settings/soft_flash.h"

#include "platform/ui/ui_image.h"
#include "settings/reduced_flashing.h"

QV_DEFINE_TYPE(闪光, "闪光", qv::Component)

void 闪光::reflect(qv::TypeBuilder<闪光>&) {}

void 闪光::onEnable() {
  qv::UiImage* image = gameObject().getComponent<qv::UiImage>();
  if (!image)
    return;
  // Captured once, because a later enable may find the alpha already zeroed.
  if (authoredAlpha_ < 0)
    authoredAlpha_ = image->color.a;
  image->color.a = settings::reducedFlashing(run()) ? 0 : authoredAlpha_;
}
