#pragma once
// The story camera's own clock: after 跳过时间 seconds, or at the skip
// button, it releases the player, lets the attacker back, turns the player's
// camera on, shows gu and removes itself. It runs once.

#include "common/fault.h"
#include "platform/core/run.h"

class 全局变量;

class 场景中的剧情 : public qv::Component {
  QV_TYPE(场景中的剧情)
 public:
  qv::Ref<qv::GameObject> 摄像机;  // the player's camera, set by 剧情检测
  float 时间 = 0;
  qv::Ref<全局变量> 全局;
  float 跳过时间 = 0;  // story length, seconds
  qv::Ref<qv::GameObject> gu;

  void 提前跳过();

  void start() override;
  void update() override;

 private:
  // A skip and the clock in one frame end the story once.
  bool ended_ = false;
};
