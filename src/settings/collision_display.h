#pragma once

#include "platform/core/run.h"

// Shows (or hides) an effect object when the player walks into its trigger;
// leaving changes nothing.
class 碰撞显示 : public qv::Component {
  QV_TYPE(碰撞显示)
 public:
  qv::Ref<qv::GameObject> 特效;
  bool 关闭与显示 = false;  // the active state 特效 takes on entry

  void onTriggerEnter(qv::Collider& other) override;
};
