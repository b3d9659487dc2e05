#pragma once
// The title screen's word on the save file: when the save was damaged or is
// lost, or a save did not reach the disk, its text shows what happened, so
// the player is not left with a silent "no save". Levels tell the same
// through their hint messages.

#include "common/fault.h"
#include "platform/core/run.h"
#include "platform/ui/text.h"

class 存档故障提示 : public qv::Component {
  QV_TYPE(存档故障提示)
 public:
  // Shown, with the fault's words, once there is one; hidden as authored until then.
  qv::Ref<qv::Text> 文字;

  void update() override;
};
