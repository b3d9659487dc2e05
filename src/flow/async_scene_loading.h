#pragma once
// The mini-game loader: activating its object loads "小游戏2" in the
// background with a progress bar, and lets it in once only activation is left.

#include "platform/core/run.h"
#include "platform/ui/slider.h"

class 异步加载场景 : public qv::Component {
  QV_TYPE(异步加载场景)
 public:
  qv::Ref<qv::Slider> 灵敏度;

  // The background load holds at 0.9 once only the activation remains.
  static constexpr float kReadyProgress = 0.89f;

  void onEnable() override;

 private:
  qv::Sequence 加载小游戏();
};
