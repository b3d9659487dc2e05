#pragma once
// The main canvas's settings: where the settings panel and the run button are.

#include "platform/core/run.h"

class 玩家画布设置 : public qv::Component {
  QV_TYPE(玩家画布设置)
 public:
  qv::Ref<qv::GameObject> 设置画布;
  qv::Ref<qv::GameObject> 跑步;  // carries 跑步脚本

  void 开启ui画布();
};
