#pragma once
// Places one tip, drawn from its templates, where it stands, once.

#include <vector>

#include "platform/core/run.h"

class 随机小提示 : public qv::Component {
  QV_TYPE(随机小提示)
 public:
  std::vector<qv::Ref<qv::GameObject>> 提示;  // at least one

  void start() override;
};
