#pragma once
// The vending machine's panel: its coin button, shown only while the arcade
// coin is held, takes the coin and releases a fuel can.

#include "platform/core/run.h"

class 射线检测;

class 售卖机 : public qv::Component {
  QV_TYPE(售卖机)
 public:
  qv::Ref<qv::GameObject> 投币按钮;
  qv::Ref<qv::GameObject> 油桶;
  qv::Ref<qv::GameObject> 售卖界面;
  qv::Ref<射线检测> qingko;

  // Called by item use with the player frozen; `检测`: the coin is held.
  void 开启售卖界面(bool 检测);
  void 点击投币按钮();
  void 关闭售卖界面();
};
