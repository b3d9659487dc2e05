#pragma once
// The restore: on a level's first frame, the snapshot of the last save goes
// back in. Placement, pick-ups and doors only in the level that was saved;
// the backpack in any level, which is how it travels between levels.

#include <vector>

#include "common/execution_order.h"
#include "flow/save_flag.h"
#include "items/interaction_ray.h"
#include "platform/core/run.h"

namespace qv {
class SaveStore;
}

class 加载存档管理器 : public qv::Component {
  QV_TYPE(加载存档管理器)
 public:
  qv::Ref<新游戏全局判定> 存档判定数值;
  qv::Ref<qv::GameObject> 玩家;
  qv::Ref<射线检测> 背包内容;
  bool 场景中是否有门 = false;
  std::vector<qv::Ref<qv::Transform>> 门;

  static constexpr int kExecutionOrder = order::kSaveRestore;

  int 存档判定() const { return readSaveFlag(存档判定数值); }

  void start() override;

 private:
  // False when a read failed: the restore ends there.
  bool restoreSavedLevel(const qv::SaveStore& store);
  bool restoreBackpack(const qv::SaveStore& store);
  void traceRestore(int savedIndex, const char* what);
};
