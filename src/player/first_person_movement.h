#pragma once
// The player root's walk: full speed in the joystick's direction, a constant
// downward push, footsteps chosen by the ground under the feet.

#include <optional>
#include <vector>

#include "common/fault.h"
#include "platform/core/layer_mask.h"
#include "platform/core/run.h"

namespace qv {
class Joystick;
class AudioSource;
class AudioClip;
class CharacterController;
class PhysicsWorld;
}  // namespace qv

class 移动 : public qv::Component {
  QV_TYPE(移动)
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
  std::vector<qv::Ref<qv::AudioClip>> 音频处理;
  qv::Ref<qv::AudioSource> 音;
  bool 是否移动 = true;
  qv::Ref<qv::Transform> 摄像机;
  // Concrete and water floors, with their walking and running clips; a floor
  // kind whose clips are not authored sounds like ordinary ground.
  qv::LayerMask 混凝土 = qv::LayerMask::none();
  qv::LayerMask 水 = qv::LayerMask::none();
  std::vector<qv::Ref<qv::AudioClip>> 混凝土脚步;
  std::vector<qv::Ref<qv::AudioClip>> 水脚步;

  void start() override;
  void update() override;

 private:
  bool onGround(qv::LayerMask mask) const;
  void 地面检测();
  void _移动();
  void footsteps();
  void 检测跑步();
  std::optional<qv::AudioClip*> wantedClip(bool running);
  std::optional<qv::AudioClip*> listed(std::size_t index);

  qv::Ref<qv::CharacterController> controller_;
  qv::PhysicsWorld* physics_ = nullptr;
  common::FaultMemo faults_;
};
