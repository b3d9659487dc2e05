/*
 * Walks a character controller by joystick: each frame checks the ground, moves, turns the model,
 * runs the footsteps and pushes down. The stick axes are kept in v3 and become a world direction
 * through the camera's right and forward vectors. The ground flag gates only the footstep sound
 * here, not the movement.
 */
#include "player/third_person_movement.h"

#include "common/fault.h"
#include "common/keys.h"
#include "common/stores.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/joystick.h"

QV_DEFINE_TYPE(移动第二人称, "移动第二人称", qv::Component)

void 移动第二人称::reflect(qv::TypeBuilder<移动第二人称>& type) {
  type.field("速度", &移动第二人称::速度)
      .field("一般速度", &移动第二人称::一般速度)
      .field("___", &移动第二人称::移动方向)
      .field("地面位置", &移动第二人称::地面位置)
      .field("g地面半径", &移动第二人称::g地面半径)
      .field("喷到", &移动第二人称::喷到)
      .field("图层", &移动第二人称::图层)
      .field("不锈钢", &移动第二人称::不锈钢)
      .field("Soos", &移动第二人称::Soos)
      .field("v3", &移动第二人称::v3)
      .field("音", &移动第二人称::音)
      .field("动画", &移动第二人称::动画)
      .field("摄像机", &移动第二人称::摄像机)
      .field("人物", &移动第二人称::人物);
}

void 移动第二人称::start() {
  音 = getComponent<qv::AudioSource>();
  g地面半径 = 0.2f;
  // The ground point is found by position among the children, so reordering them moves the ground
  // check.
  地面位置 = transform().child(1);
  controller_ = getComponent<qv::CharacterController>();
  physics_ = run().system<qv::PhysicsWorld>();
  if (!地面位置)
    common::reportFault(*this, faults_, "地面位置", "no child 1 (the ground point)");
  if (!controller_)
    common::reportFault(*this, faults_, "controller", "no character controller");
}

void 移动第二人称::update() {
  地面检测();
  _移动();
  // Copied after the move, so a new 一般速度 takes effect one frame later.
  速度 = 一般速度;
}

bool 移动第二人称::onGround(qv::LayerMask mask) const {
  // Without physics or a ground point the character counts as off the ground.
  return physics_ && 地面位置 && physics_->checkSphere(地面位置->position(), g地面半径, mask);
}

void 移动第二人称::地面检测() {
  喷到 = onGround(图层);
  // Either mask counts as ground; the second is queried only when the first finds nothing.
  if (!喷到)
    喷到 = onGround(不锈钢);
}

void 移动第二人称::_移动() {
  if (!Soos || !摄像机 || !controller_) {
    common::reportFault(*this, faults_, "config",
                        "Soos, 摄像机 or the character controller is missing");
    return;
  }
  v3.x = Soos->horizontal();
  v3.z = Soos->vertical();
  // Taken as they are: a pitched camera tilts the move into the ground.
  const qv::Vec3 d = (摄像机->right() * v3.x + 摄像机->forward() * v3.z).normalized();
  移动方向 = d;
  const float dt = run().time().deltaTime;
  // The direction is normalized, so the stick's tilt does not change the pace: at speed 3, a 0.02
  // s frame moves 0.06.
  controller_->move(d * dt * 速度);
  if (v3.x != 0 || v3.z != 0) {
    faceTravel();
    setWalking(true);
    if (音 && !音->isPlaying()) {
      // Read only when the steps start, so a volume changed in mid-walk is heard from the next
      // start.
      音->setVolume(common::preference(run(), prefs::kFootstepVolume));
      音->play();
    }
  } else if (音 && 音->isPlaying()) {
    // Only a release heard while the steps play stops the walk animation.
    音->pause();
    setWalking(false);
  }
  // Has to follow the block above, which starts the steps without asking about the ground.
  if (!喷到 && 音 && 音->isPlaying())
    音->pause();
  // A steady push down at 2 units per second, with no build-up of falling speed.
  controller_->move(qv::Vec3{0, -2, 0} * dt);
}

void 移动第二人称::faceTravel() {
  if (!人物) {
    common::reportMissing(*this, faults_, "人物");
    return;
  }
  人物->setRotation(qv::Quat::lookRotation(qv::Vec3{v3.x, 0, v3.z}, qv::Vec3::up()));
  const qv::Vec3 e = 人物->eulerAngles();
  // Adds the camera's yaw to the stick's own: stick fully right is 90, so a camera at 30 faces the
  // model to 120.
  人物->setEulerAngles({e.x, e.y + 摄像机->eulerAngles().y, e.z});
}

void 移动第二人称::setWalking(bool walking) {
  if (动画)
    动画->setBool(kWalking, walking);
}
