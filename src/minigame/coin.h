#pragma once
// A spinning coin. It must be a child of the manager's 金币数量, so that
// taking it lowers the counter.

#include "platform/core/run.h"

class 获得金币 : public qv::Component {
  QV_TYPE(获得金币)
 public:
  qv::Ref<qv::GameObject> 金币获得;  // copied where it stands when the coin is taken
  float 速度 = 0;                    // degrees per physics step

  void fixedUpdate() override;
  void onTriggerEnter(qv::Collider& other) override;
};
