#pragma once

#include "common/fault.h"
#include "platform/core/run.h"

// Moves its object along a horizontal circle at height 1 around a centre,
// from the +x side towards the +z side as the angle grows.
class 绕着著物体转 : public qv::Component {
  QV_TYPE(绕着著物体转)
 public:
  static constexpr float kHeight = 1.0f;

  float speed = 1;     // radians per second
  float progress = 0;  // radians, kept within one turn
  qv::Ref<qv::Transform> center;
  float radius = 3;  // metres

  void update() override;

 private:
  common::FaultMemo faults_;
};
