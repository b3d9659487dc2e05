#pragma once
// The vending machine's panel: its coin button, shown only while the arcade
// coin is held, takes the coin and releases a fuel can. That the can was
// released is a presence flag of the level, so once saved it outlives a death.

#include "common/execution_order.h"
#include "platform/core/run.h"

class 射线检测;

class 售卖机 : public qv::Component {
  QV_TYPE(售卖机)
 public:
  qv::Ref<qv::GameObject> 投币按钮;
  qv::Ref<qv::GameObject> 油桶;
  qv::Ref<qv::GameObject> 售卖界面;
  qv::Ref<射线检测> qingko;
  // The presence number that remembers the can was released; -1 keeps it
  // only as long as the level.
  int 出货物品编号 = -1;

  static constexpr int kExecutionOrder = order::kVendingMachine;

  // After the restore has put the level's presence flags back.
  void start() override;

  // Called by item use with the player frozen; `检测`: the coin is held.
  void 开启售卖界面(bool 检测);
  void 点击投币按钮();
  void 关闭售卖界面();

 private:
  bool canTaken() const;
};
