#pragma once
// The cut-scene before the main line: "主线1" loads in the background and
// takes over once ready, after 56 seconds or on skip, whichever comes first.

#include "platform/core/run.h"

class 时间一到自动跳过 : public qv::Component {
  QV_TYPE(时间一到自动跳过)
 public:
  float 时间 = 0;
  bool 提前跳过 = false;

  // Seconds of scaled cut-scene time before the hand-over without a skip.
  static constexpr float kCutsceneLength = 56.0f;

  void start() override;
  void update() override;

  void 提前跳过1() { 提前跳过 = true; }

 private:
  qv::Sequence 加载主线();
};
