#pragma once
// The restore: on a level's first frame, the snapshot of the last save goes
// back in. Placement, pick-ups and doors only in the level that was saved;
// the backpack in any level, which is how it travels between levels.

#include <optional>
#include <string_view>
#include <vector>

#include "common/execution_order.h"
#include "flow/save_flag.h"
#include "items/interaction_ray.h"
#include "platform/core/run.h"
#include "platform/storage/save_format.h"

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
  // Everything the restore puts back, read whole before any of it is applied,
  // so that a save it cannot read leaves the level as fresh as it was.
  struct Snapshot {
    bool savedHere = false;
    qv::TransformRecord placement;
    std::vector<bool> presence;
    std::vector<qv::TransformRecord> doors;
    int ladder = 0;
    std::vector<int> ids;
    std::vector<int> counts;
  };

  // Empty, with the fault reported once, when a key is missing or does not
  // fit this level.
  std::optional<Snapshot> read(const qv::SaveStore& store, bool savedHere);
  bool readSavedLevel(const qv::SaveStore& store, Snapshot& snapshot);
  bool readBackpack(const qv::SaveStore& store, Snapshot& snapshot);
  bool refuse(std::string_view key, std::string_view why);
  void apply(Snapshot& snapshot);
  // The look would turn the player back to the yaw it was authored with.
  void seedLook(const qv::Transform& player);
  void traceRestore(int savedIndex, const char* what);
};
