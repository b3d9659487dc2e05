#pragma once
// An object that glides after a target, closing a fraction of the gap each
// frame.

#include "common/fault.h"
#include "platform/core/run.h"

class 跟踪角色 : public qv::Component {
  QV_TYPE(跟踪角色)
 public:
  qv::Ref<qv::Transform> 跟踪目标;
  float 速度 = 0;  // catch-up rate per second

  void update() override;

 private:
  common::FaultMemo faults_;
};
