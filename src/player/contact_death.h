#pragma once
// A hazard that kills on sight within its range: it aims a ray at the player
// and any hit counts.

#include "common/fault.h"
#include "platform/core/run.h"

class 触碰死亡 : public qv::Component {
  QV_TYPE(触碰死亡)
 public:
  float 射线检测距离 = 0;
  qv::Ref<qv::Transform> 玩家;
  qv::Ref<qv::Transform> 自身;
  qv::Ref<qv::GameObject> 死亡UI;
  qv::Ref<qv::GameObject> 玩家画布;

  void start() override;
  void update() override;

 private:
  common::FaultMemo faults_;
};
