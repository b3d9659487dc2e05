#pragma once
// A save point: the player in range and seen from its eye saves the level's
// snapshot once per visit, and raises the save flag.

#include <vector>

#include "flow/save_flag.h"
#include "items/interaction_ray.h"
#include "platform/core/run.h"

namespace qv {
class SaveStore;
}

class 区域保存 : public qv::Component {
  QV_TYPE(区域保存)
 public:
  qv::Ref<新游戏全局判定> 存档判定数值;
  bool 保存是否触发 = false;
  qv::Ref<qv::Transform> 自身;
  float 射线检测距离 = 0;
  qv::Ref<qv::Transform> 玩家;
  bool 场景中是否有门 = false;
  std::vector<qv::Ref<qv::Transform>> 门;
  int 保存场景序号 = 0;
  qv::Ref<射线检测> 背包内容;

  int 存档判定() const { return readSaveFlag(存档判定数值); }

  void start() override;
  void update() override;

 private:
  void writeSnapshot(qv::SaveStore& store);
};
