#include "player/rigidbody_movement.h"

#include <cmath>

#include "common/fault.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/joystick.h"

QV_DEFINE_TYPE(移动代码, "移动代码", qv::Component)

void 移动代码::reflect(qv::TypeBuilder<移动代码>& type) {
  type.field("速度", &移动代码::速度)
      .field("rb", &移动代码::rb)
      .field("方向", &移动代码::方向)
      .field("摄像机", &移动代码::摄像机)
      .field("Soos", &移动代码::Soos);
}

void 移动代码::start() {
  rb = getComponent<qv::Rigidbody>();
  if (rb)
    rb->freezeRotation = true;
  else
    common::reportFault(*this, faults_, "rb", "no rigid body on this object");
}

// Once per frame, not per physics step: the push per second follows the
// frame rate while the cap holds at any rate.
void 移动代码::update() {
  if (!rb || !摄像机 || !Soos) {
    common::reportFault(*this, faults_, "config", "rb, 摄像机 or Soos is missing");
    return;
  }
  方向 = 摄像机->forward() * Soos->vertical() + 摄像机->right() * Soos->horizontal();
  if (方向.magnitude() > 0.00001f)
    rb->addForce(方向.normalized() * 速度 * 10);
  capHorizontalSpeed();
}

void 移动代码::capHorizontalSpeed() {
  const qv::Vec3 v = rb->velocity;
  const float h = std::sqrt(v.x * v.x + v.z * v.z);
  if (h > 速度)
    rb->velocity = {v.x / h * 速度, v.y, v.z / h * 速度};
}
