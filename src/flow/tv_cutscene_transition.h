#pragma once
// The sight trigger: the player within range and seen from `自身` (anything on
// the ray's line counts) hands the level over to a cut-scene.

#include "platform/core/run.h"

class 电视临时CG转 : public qv::Component {
  QV_TYPE(电视临时CG转)
 public:
  qv::Ref<qv::Transform> 自身;
  float 射线检测距离 = 0;
  qv::Ref<qv::Transform> 玩家;
  int 场景序号 = 0;

  void update() override;
};
