#pragma once
// The settings panel's pages: one shows at a time, the first when the panel
// opens; each tab button's `设置标签` opens its page.

#include <vector>

#include "platform/core/run.h"

class 设置分页 : public qv::Component {
  QV_TYPE(设置分页)
 public:
  std::vector<qv::Ref<qv::GameObject>> 页面;

  void onEnable() override;
  // Shows `page` (one of 页面) and hides the others.
  void show(const qv::GameObject* page);
};
