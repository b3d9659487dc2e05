#pragma once
// The joystick walk of a character seen from behind: moves relative to a
// camera and turns the model to face the travel direction.

#include <string_view>

#include "common/fault.h"
#include "platform/core/layer_mask.h"
#include "platform/core/run.h"

namespace qv {
class Animator;
class AudioSource;
class CharacterController;
class Joystick;
class PhysicsWorld;
}  // namespace qv

class 移动第二人称 : public qv::Component {
  QV_TYPE(移动第二人称)
 public:
  float 速度 = 0;
  float 一般速度 = 0;
  qv::Vec3 移动方向{};  // registered as "___"
  qv::Ref<qv::Transform> 地面位置;
  float g地面半径 = 0.2f;
  bool 喷到 = false;
  qv::LayerMask 图层 = qv::LayerMask::none();
  qv::LayerMask 不锈钢 = qv::LayerMask::none();
  qv::Ref<qv::Joystick> Soos;
  qv::Vec3 v3{};
  qv::Ref<qv::AudioSource> 音;
  static constexpr std::string_view kWalking = "qqq";  // bool of 动画

  qv::Ref<qv::Animator> 动画;
  qv::Ref<qv::Transform> 摄像机;
  qv::Ref<qv::Transform> 人物;

  void start() override;
  void update() override;

 private:
  bool onGround(qv::LayerMask mask) const;
  void 地面检测();
  void _移动();
  void faceTravel();
  void setWalking(bool walking);

  qv::Ref<qv::CharacterController> controller_;
  qv::PhysicsWorld* physics_ = nullptr;
  common::FaultMemo faults_;
};
