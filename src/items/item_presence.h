#pragma once
// On every world pick-up: its presence number, and its removal for good once
// that flag is set, which keeps taken items gone after a restore.

#include "platform/core/run.h"

class 射线检测;

class 物品存在 : public qv::Component {
  QV_TYPE(物品存在)
 public:
  int 物品编号 = 0;
  qv::Ref<射线检测> 背包;

  void start() override;
  void update() override;

 private:
  bool reported_ = false;
};
