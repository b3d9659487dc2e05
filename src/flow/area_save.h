#pragma once
// A save point: the player in range and seen from its eye saves the level's
// snapshot once per visit, and raises the save flag.

#include <string>
#include <vector>

#include "flow/save_flag.h"
#include "items/interaction_ray.h"
#include "items/ladder_count.h"
#include "platform/core/run.h"

namespace qv {
class AudioClip;
class AudioSource;
class SaveStore;
}  // namespace qv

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
  // The sign that it saved: a hint on the HUD and a sound from this object's
  // audio source; either is left out while it is not set.
  std::string 保存提示;
  qv::Ref<qv::AudioClip> 保存音效;

  int 存档判定() const { return readSaveFlag(存档判定数值); }

  void start() override;
  void update() override;

 private:
  void writeSnapshot(qv::SaveStore& store);
  void keepChapterStart(qv::SaveStore& store);
  void bankArcadePrize();
  void showSaved();

  // The level's ladder, if it has one: its fitted pieces are saved too.
  qv::Ref<梯子数量> ladder_;
  qv::Ref<qv::AudioSource> source_;
};
