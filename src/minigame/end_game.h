#pragma once
// The arena's end trigger: records the win and goes back to the warehouse,
// where the interaction ray turns the record into the coin.

#include "platform/core/run.h"

class 结束游戏 : public qv::Component {
  QV_TYPE(结束游戏)
 public:
  static constexpr const char* kLevel = "level1";

  void onTriggerEnter(qv::Collider& other) override;
};
