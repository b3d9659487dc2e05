#pragma once
// A tab button of the settings panel: `打开` shows its page `页面` in `分页`.
// The tab of the page that shows is lit, so the player sees where they are.

#include "common/fault.h"
#include "platform/core/run.h"
#include "settings/settings_pages.h"

class 设置标签 : public qv::Component {
  QV_TYPE(设置标签)
 public:
  qv::Ref<设置分页> 分页;
  qv::Ref<qv::GameObject> 页面;

  void 打开();
  void start() override;
  void lateUpdate() override;

 private:
  qv::Color authored_;
  int lit_ = -1;
};
