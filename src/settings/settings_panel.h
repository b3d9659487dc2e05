#pragma once
// The settings panel's button actions: look sensitivity, frame-rate caps,
// the frame-rate readout, quitting and closing the panel. The cap lasts for
// the run only; the sensitivity is kept in the preferences.

#include "platform/core/run.h"
#include "platform/ui/slider.h"

class 设置脚本 : public qv::Component {
  QV_TYPE(设置脚本)
 public:
  // Degrees of turn per pixel; its range is the one the look reads within.
  qv::Ref<qv::Slider> 灵敏度;
  qv::Ref<qv::GameObject> 玩家画布;

  void start() override;

  void 设置灵敏度();
  void 关闭自己();
  void 退出游戏();
  void 帧数设置();
  void 设置低帧率();
  void 设置中帧率();
  void 设置高帧率();
  void 设置极限帧率();

 private:
  void capFrameRate(int framesPerSecond);

  bool showing_ = false;  // the slider is set from the store, not by the player
};
