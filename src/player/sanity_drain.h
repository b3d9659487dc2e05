#pragma once
// Drains the sanity meter; it sits on the main canvas, so it pauses while
// the settings panel replaces that canvas.

#include "common/fault.h"
#include "platform/core/run.h"

namespace qv {
class Slider;
}

class san值逻辑 : public qv::Component {
  QV_TYPE(san值逻辑)
 public:
  qv::Ref<qv::Slider> san滑动条;
  float 每秒扣除 = 0;

  void update() override;

 private:
  void 扣除每秒san值();
  common::FaultMemo faults_;
};
