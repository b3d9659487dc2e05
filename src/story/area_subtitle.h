#pragma once
// Shows a subtitle while the player is inside a zone and the zone's eye can
// see out. Outside, it hides the panel every frame, so zones sharing one
// panel leave it as the last of them to run wrote it. A zone with a
// 显示时间 is an area's name: it shows as the player enters, fades out over
// its last second, and shows again only on the next entry.

#include <string>

#include "common/fault.h"
#include "platform/core/run.h"

namespace qv {
class Text;
}

class 区域字幕 : public qv::Component {
  QV_TYPE(区域字幕)
 public:
  qv::Ref<qv::Transform> 自身;  // origin of the check ray
  float 射线检测距离 = 0;       // zone radius, metres; strict
  qv::Ref<qv::Transform> 玩家;  // linked in the scene, not looked up
  qv::Ref<qv::GameObject> 字幕;
  qv::Ref<qv::Text> 字幕文字;
  std::string 字幕内容;
  float 显示时间 = 0;  // seconds an entry shows it; 0: as long as the player is inside

  void update() override;

  static constexpr float kFadeSeconds = 1;

 private:
  void show();
  void showForAWhile();
  void setAlpha(float factor);

  common::FaultMemo faults_;
  bool inside_ = false;  // entered and not yet left
  float shownFor_ = 0;
  float textAlpha_ = -1;  // the text's own alpha, read as it first shows
};
