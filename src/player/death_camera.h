#pragma once
// The view after a catch: glides from where the hostile placed it to its
// target pose, keeps the screen effect on, and shows the death screen after
// a wait.

#include "common/fault.h"
#include "platform/core/run.h"

class 死亡摄像机 : public qv::Component {
  QV_TYPE(死亡摄像机)
 public:
  float 速度 = 0;
  qv::Vec3 旋转{1, 0, 0};  // target right vector, world space
  qv::Vec3 位置{};         // target local position
  qv::Ref<qv::GameObject> 复活机制;
  float 等待时间 = 0;
  float 时间 = 0;
  qv::Ref<qv::GameObject> 后处理;

  void start() override;
  void update() override;

 private:
  common::FaultMemo faults_;
};
