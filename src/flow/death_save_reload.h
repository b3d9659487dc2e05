#pragma once
// The death screen's reload button: the saved level, or the first scene of a
// game without save. The level that loads restores itself.

#include "flow/save_flag.h"
#include "platform/core/run.h"

class 死亡载入存档 : public qv::Component {
  QV_TYPE(死亡载入存档)
 public:
  int 无存档加载场景序号 = 0;
  int 加载存档场景 = 0;
  qv::Ref<新游戏全局判定> 存档判定数值;

  int 存档判定() const { return readSaveFlag(存档判定数值); }

  void 死亡按钮点击();
};
