/*
 * Walks a character by joystick: each frame the stick is read into v3, a deflected stick moves and
 * turns the character and starts its sound, a centred one pauses the sound, and the vertical move
 * comes last. The sound and the character controller are fetched once, from the same object, when
 * the component starts.
 */
#include "minigame/minigame_movement.h"

#include "common/fault.h"
#include "common/stores.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/character_controller.h"
#include "platform/ui/joystick.h"

QV_DEFINE_TYPE(小游戏移动, "小游戏移动", qv::Component)

void 小游戏移动::reflect(qv::TypeBuilder<小游戏移动>& type) {
  type.field("_y", &小游戏移动::_y)
      .field("速度", &小游戏移动::速度)
      .field("Soos", &小游戏移动::Soos)
      .field("v3", &小游戏移动::v3)
      .field("音", &小游戏移动::音)
      .field("动画", &小游戏移动::动画);
}

void 小游戏移动::start() {
  音 = getComponent<qv::AudioSource>();
  _y = getComponent<qv::CharacterController>();
  if (!_y)
    common::reportFault(*this, "_y", "no character controller on this object");
}

void 小游戏移动::update() {
  readJoystick();
  if (v3.x != 0 || v3.z != 0)
    walk();
  else if (音 && 音->isPlaying())
    halt();
  if (_y)
    _y->move(qv::Vec3::up() * (run().time().deltaTime * v3.y));
}

void 小游戏移动::readJoystick() {
  if (!Soos) {
    common::reportMissing(*this, faults_, "Soos");
    // Counts as a centred stick, so the character stops instead of walking on with the last axes.
    v3.x = v3.z = 0;
    return;
  }
  v3.x = -Soos->horizontal();
  v3.z = -Soos->vertical();
}

// Moves along last frame's facing first, then turns to the stick.
void 小游戏移动::walk() {
  if (_y)
    _y->move(transform().forward() * (run().time().deltaTime * 速度));
  transform().setRotation(qv::Quat::lookRotation({v3.x, 0, v3.z}));
  setWalking(true);
  if (!音) {
    common::reportFault(*this, faults_, "音", "no audio source on this object");
    return;
  }
  if (!音->isPlaying()) {
    // The preference is read only when the sound starts, so a change made while it plays is heard
    // at the next start.
    音->setVolume(common::preference(run(), prefs::kFootstepVolume));
    音->play();
  }
}

void 小游戏移动::halt() {
  音->pause();
  setWalking(false);
}

void 小游戏移动::setWalking(bool walking) {
  if (动画)
    动画->setBool(kWalking, walking);
  else
    common::reportMissing(*this, faults_, "动画");
}
