#include "player/camera_shake.h"

#include "common/keys.h"
#include "common/stores.h"
#include "platform/input/haptics.h"

QV_DEFINE_TYPE(Shake, "Shake", qv::Component)

void Shake::reflect(qv::TypeBuilder<Shake>& type) {
  type.field("cameraShake", &Shake::cameraShake).field("攻击", &Shake::攻击);
}

void Shake::start() {
  readSettings();
  if (qv::Transform* pivot = transform().parent())
    pivotRest_ = pivot->localPosition();
}

void Shake::readSettings() {
  scale_ = common::preference(run(), prefs::kShakeScale);
}

void Shake::update() {
  ShakeCamera();
}

// After the animators have posed the pivot: the camera takes back the part
// of the bob the factor removes. At 1 nothing is touched.
void Shake::lateUpdate() {
  dampHeadBob();
}

void Shake::dampHeadBob() {
  qv::Transform* pivot = transform().parent();
  qv::Transform* body = pivot ? pivot->parent() : nullptr;
  if (scale_ >= 1 || !body)
    return;
  const qv::Vec3 bob =
      body->transformPoint(pivot->localPosition()) - body->transformPoint(pivotRest_);
  transform().setPosition(transform().position() - bob * (1 - scale_));
}

void Shake::ShakeCamera() {
  qv::Transform& t = transform();
  if (!攻击) {
    shaking_ = false;
    cameraShake = 5.0f;
    t.setLocalPosition(qv::Vec3::zero());
    return;
  }
  if (!shaking_)
    qv::hapticPulse(run(), "attack", 0.8f, 0.35f);
  shaking_ = true;
  t.setLocalPosition(qv::Vec3::zero());
  // Offsets are taken from the parent's origin each frame, so they never add up.
  const float a = run().random().range(0.0f, cameraShake);
  t.setPosition(t.position() + qv::Vec3{a * 0.5f * scale_, 0, 0});
  const float b = run().random().range(0.0f, cameraShake);
  t.setPosition(t.position() + qv::Vec3{0, b * 0.5f * scale_, 0});
  // Decays per frame, not per second: a shake from 5.0 lasts 95 frames.
  cameraShake = cameraShake / 1.05f;
  if (cameraShake < 0.05f) {
    cameraShake = 0;
    t.setLocalPosition(qv::Vec3::zero());
    攻击 = false;
  }
}
