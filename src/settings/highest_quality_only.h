#pragma once
// Keeps its object only at the highest quality, read on load.

#include "platform/core/run.h"

class 初始高品质显示 : public qv::Component {
  QV_TYPE(初始高品质显示)
 public:
  void awake() override;
};
