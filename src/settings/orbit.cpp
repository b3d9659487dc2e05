#include "settings/orbit.h"

#include <cmath>
#include <numbers>

#include "common/fault.h"

QV_DEFINE_TYPE(绕着著物体转, "绕着著物体转", qv::Component)

void 绕着著物体转::reflect(qv::TypeBuilder<绕着著物体转>& type) {
  type.field("speed", &绕着著物体转::speed)
      .field("progress", &绕着著物体转::progress)
      .field("center", &绕着著物体转::center)
      .field("radius", &绕着著物体转::radius);
}

void 绕着著物体转::update() {
  // Wrapped at a full turn in radians, so the object never jumps along its
  // circle, and the angle keeps its precision however long it runs.
  constexpr float kTurn = 2 * std::numbers::pi_v<float>;
  progress += run().time().deltaTime * speed;
  if (std::abs(progress) >= kTurn)
    progress = std::fmod(progress, kTurn);
  if (!center) {
    common::reportMissing(*this, faults_, "center");
    return;
  }
  qv::Vec3 c = center->position();
  transform().setPosition(
      {c.x + radius * std::cos(progress), kHeight, c.z + radius * std::sin(progress)});
}
