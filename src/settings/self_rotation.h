#pragma once

#include "platform/core/run.h"

// Spins its object about its own forward (local z) axis.
class 自传 : public qv::Component {
  QV_TYPE(自传)
 public:
  float 速度 = 0;  // degrees per second

  void update() override;
};
