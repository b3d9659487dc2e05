#pragma once
// What the player's run-wide settings are as applied now, for a tester to
// watch (`--watch 设置读数:设置读数.音乐`): the sound groups' gains, the
// frame pace, the text size, the language and the touch layout. Every scene
// gets one, made as it becomes active; it only reads.

#include <string>

#include "platform/core/run.h"
#include "platform/core/system.h"

class 设置读数 : public qv::Component {
  QV_TYPE(设置读数)
 public:
  static constexpr const char* kObjectName = "设置读数";

  float 主音量 = 1;  // gains in [0, 1]
  float 音乐 = 1;
  float 音效 = 1;
  float 脚步声 = 1;
  int 帧率 = -1;  // the frame-rate target, -1 for the platform's own pace
  float 文字大小 = 1;
  std::string 语言;
  float 摇杆死区 = -1;  // -1: each stick's own
  float 摇杆大小 = 1;
  float 摇杆透明度 = 1;
  bool 摇杆固定 = false;
  bool 左手布局 = false;

  void awake() override { read(); }
  void update() override { read(); }

 private:
  void read();
};

namespace settings {

// Puts a 设置读数 into every scene that becomes active.
class SettingsReadout : public qv::System {
 public:
  void sceneActivated(qv::Run& run, qv::Scene& scene) override;
};

void installSettingsReadout(qv::Run& run);

}  // namespace settings
