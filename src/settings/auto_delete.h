#pragma once

#include "platform/core/run.h"

// Removes its object one second after the object becomes active; each
// activation schedules its own removal.
class 自动删除 : public qv::Component {
  QV_TYPE(自动删除)
 public:
  static constexpr float kLifetime = 1.0f;

  void onEnable() override;
};
