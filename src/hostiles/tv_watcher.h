#pragma once
// The watcher of the TV room: it shows up at random moments and, after a
// grace of five seconds, catches a player who is not hiding until it leaves
// at ten.

#include "common/fault.h"
#include "platform/core/run.h"

class 躲藏系统;

class 电视巡逻 : public qv::Component {
  QV_TYPE(电视巡逻)
 public:
  float 出现时间 = 0;            // seconds shown in this appearance
  qv::Ref<qv::GameObject> 位置;  // the watcher
  float 最小出现时间 = 0;
  float 最大出现时间 = 0;
  float 随机值 = 0;
  float 时间 = 0;
  qv::Ref<躲藏系统> 管理;
  qv::Ref<qv::GameObject> 涂脸;  // the caught screen
  qv::Ref<qv::GameObject> 玩家;

  void start() override;
  void update() override;

  static constexpr float kGrace = 5.0f;
  static constexpr const char* kBy = "tv watcher";
  static constexpr float kLeaveAt = 10.0f;

 private:
  void catchPlayer();
  void leave();
  void drawDelay();

  common::FaultMemo faults_;
};
