/*
 * Watches the input layout's generation number and mirrors its element across the screen when the
 * left-handed setting differs from the side it is on.
 */
#include "settings/left_handed_mirror.h"

#include "platform/input/input_system.h"
#include "platform/ui/rect.h"

QV_DEFINE_TYPE(左手镜像, "左手镜像", qv::Component)

void 左手镜像::reflect(qv::TypeBuilder<左手镜像>&) {}

void 左手镜像::onEnable() {
  input_ = run().system<qv::InputSystem>();
  follow();
}

void 左手镜像::update() {
  follow();
}

void 左手镜像::follow() {
  if (!input_ || (applied_ && seen_ == input_->layoutGeneration()))
    return;
  applied_ = true;
  seen_ = input_->layoutGeneration();
  if (input_->layout().leftHanded == mirrored_)
    return;
  // Mirroring is its own inverse, so the same call also brings the element back.
  mirrored_ = !mirrored_;
  qv::mirrorAcross(transform(), float(input_->screenWidth()));
}
