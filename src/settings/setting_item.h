#pragma once
// One row of the settings page: the setting named by its preference key
// `设置` (see setting_catalog.h), shown on `数值` and, for a range, on the
// slider `滑条`. `切换` (a button) steps it; `取滑条值` (the slider's change
// action) stores the slider's value. Either applies at once.

#include <string>

#include "common/fault.h"
#include "platform/core/run.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace settings {
struct SettingInfo;
}

class 设置项 : public qv::Component {
  QV_TYPE(设置项)
 public:
  std::string 设置;
  qv::Ref<qv::Slider> 滑条;
  qv::Ref<qv::Text> 数值;

  void start() override;
  void onEnable() override;

  void 切换();
  void 取滑条值();
  // The stored value onto the slider and the label.
  void 刷新();

 private:
  const settings::SettingInfo* setting();

  bool showing_ = false;  // the slider's own change while it is set from the store
  common::FaultMemo faults_;
};
