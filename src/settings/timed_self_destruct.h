#pragma once

#include "platform/core/run.h"

// Removes its object once it has lived `自杀时间` seconds of scaled time.
class 自杀代码几秒后自杀 : public qv::Component {
  QV_TYPE(自杀代码几秒后自杀)
 public:
  float 时间 = 0;
  float 自杀时间 = 0;

  void start() override;
  void update() override;
};
