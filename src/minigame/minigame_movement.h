#pragma once
// The mini-game's character: the on-screen joystick steers it, negated on
// both axes, with a constant vertical speed in v3.y every frame.

#include <string_view>

#include "common/fault.h"
#include "platform/core/run.h"

namespace qv {
class Animator;
class AudioSource;
class CharacterController;
class Joystick;
}  // namespace qv

class 小游戏移动 : public qv::Component {
  QV_TYPE(小游戏移动)
 public:
  static constexpr std::string_view kWalking = "qqq";  // bool of 动画

  qv::Ref<qv::CharacterController> _y;
  float 速度 = 0;  // metres per second
  qv::Ref<qv::Joystick> Soos;
  qv::Vec3 v3{};  // x, z: this frame's axes negated; y: vertical speed, metres per second
  qv::Ref<qv::AudioSource> 音;
  qv::Ref<qv::Animator> 动画;

  void start() override;
  void update() override;

 private:
  void readJoystick();
  void walk();
  void halt();
  void setWalking(bool walking);

  common::FaultMemo faults_;
};
