#pragma once
// The loading scene: after a fixed wait, on to the first scene of a new game
// or to the saved level, by the save flag.

#include "flow/save_flag.h"
#include "platform/core/run.h"

class 场景加载 : public qv::Component {
  QV_TYPE(场景加载)
 public:
  qv::Ref<新游戏全局判定> 存档判定数值;
  int 加载时长 = 0;
  int 无存档加载场景序号 = 0;
  int 加载存档场景 = 0;
  float tim = 0;

  int 存档判定() const { return readSaveFlag(存档判定数值); }

  void start() override;
  void update() override;
};
