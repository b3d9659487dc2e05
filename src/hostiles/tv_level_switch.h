#pragma once
// Near the sofa of the TV room: swaps the player's canvas and joystick for
// the second set and shows a glitch, once.

#include "common/fault.h"
#include "platform/core/run.h"

class 电视关卡临时脚本 : public qv::Component {
  QV_TYPE(电视关卡临时脚本)
 public:
  float 射线检测距离 = 0;  // switch radius, metres
  qv::Ref<qv::Transform> 玩家;
  // This object or one above it, so the switch happens once.
  qv::Ref<qv::GameObject> 销毁物体;
  qv::Ref<qv::GameObject> 画布1;
  qv::Ref<qv::GameObject> 画布2;
  qv::Ref<qv::GameObject> 遥感1;
  qv::Ref<qv::GameObject> 遥感2;
  qv::Ref<qv::GameObject> 花屏;
  qv::Ref<qv::GameObject> 故障;

  void update() override;

  static constexpr float kGlitchSeconds = 2.0f;

 private:
  void switchControls();

  common::FaultMemo faults_;
};

// True when destroying `doomed` takes `c` with it.
bool destroys(const qv::GameObject* doomed, const qv::Component& c);
