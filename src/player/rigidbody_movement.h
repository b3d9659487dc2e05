#pragma once
// Pushes a rigid body with the joystick and caps its horizontal speed.

#include "common/fault.h"
#include "platform/core/run.h"

namespace qv {
class Joystick;
class Rigidbody;
}  // namespace qv

class 移动代码 : public qv::Component {
  QV_TYPE(移动代码)
 public:
  float 速度 = 0;  // force scale and horizontal speed cap, metres per second
  qv::Ref<qv::Rigidbody> rb;
  qv::Vec3 方向{};
  qv::Ref<qv::Transform> 摄像机;
  qv::Ref<qv::Joystick> Soos;

  void start() override;
  void update() override;

 private:
  void capHorizontalSpeed();
  common::FaultMemo faults_;
};
