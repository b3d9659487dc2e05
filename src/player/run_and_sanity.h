#pragma once
// The player's sanity effects and death, its walk or run speed, and the
// effect of drinking almond water.

#include <string_view>

#include "common/fault.h"
#include "platform/core/run.h"

namespace qv {
class Animator;
class ParticleEffect;
class Slider;
}  // namespace qv
class 移动;
class 玩家画布设置;

class 跑步和san值组件 : public qv::Component {
  QV_TYPE(跑步和san值组件)
 public:
  float 跑步速度 = 0;
  float 走路速度 = 0;
  bool 无限体力 = false;
  qv::Ref<::移动> 移动;
  qv::Ref<::玩家画布设置> 画布;
  static constexpr std::string_view kRunning = "p";     // bool of 动画
  static constexpr std::string_view kDrink = "喝掉他";  // state of 动画杏仁水

  qv::Ref<qv::Animator> 动画;
  qv::Ref<qv::GameObject> 判断显示san;
  qv::Ref<qv::GameObject> 喝掉杏仁水动画;
  qv::Ref<qv::ParticleEffect> 特效;
  float 低于san值 = 0;
  qv::Ref<qv::Slider> san值;
  float 加的值 = 0;
  qv::Ref<qv::Animator> 动画杏仁水;
  qv::Ref<qv::GameObject> 死亡机制;

  // The drink itself; the backpack side checks and consumes the bottle.
  void 使用杏仁水();

  void start() override;
  void update() override;

 private:
  static constexpr float kDrinkSeconds = 4;
  static constexpr float kBeatSeconds = 1;

  void san损伤();
  // Low sanity is felt too: a beat a second while it lasts.
  void heartbeat(bool low);
  float nextBeat_ = 0;
  void setSpeedAndMotion();
  bool runFlag(bool& running);
  qv::Sequence wdwad();
  common::FaultMemo faults_;
};
