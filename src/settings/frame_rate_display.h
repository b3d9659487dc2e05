#pragma once
// The frame-rate readout: the average over each second of real time, so it
// keeps counting while the game is paused.

#include "platform/core/run.h"
#include "platform/ui/text.h"

class 帧数显示 : public qv::Component {
  QV_TYPE(帧数显示)
 public:
  qv::Ref<qv::Text> FPS_Text;
  float m_LastUpdateShowTime = 0;   // real time since start-up, seconds
  float m_UpdateShowDeltaTime = 1;  // refresh interval, seconds of real time
  int m_FrameUpdate = 0;
  float m_FPS = 0;

  void start() override;
  void update() override;

 private:
  void show();
};
