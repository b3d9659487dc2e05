/*
 * Reacts to the player entering and leaving the trigger with a clip and an animator flag, and runs
 * the ride as a timed sequence. The trigger handlers and the start share playClip, which picks a
 * clip by its position in 音频, so the order of that list matters.
 */
#include "items/elevator_code.h"

#include "common/fault.h"
#include "common/names.h"
#include "common/scene_requests.h"
#include "common/sound.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/collider.h"

QV_DEFINE_TYPE(电梯代码, "电梯代码", qv::Component)

void 电梯代码::reflect(qv::TypeBuilder<电梯代码>& type) {
  type.field("动画", &电梯代码::动画)
      .field("播放机", &电梯代码::播放机)
      .field("音频", &电梯代码::音频)
      .field("到达的场景", &电梯代码::到达的场景);
}

void 电梯代码::start() {
  播放机 = getComponent<qv::AudioSource>();
}

void 电梯代码::onTriggerEnter(qv::Collider& other) {
  // Other colliders pass through the car too; without the tag test they would set off the sounds
  // and the flag.
  if (!other.gameObject().compareTag(tags::kPlayer))
    return;
  playClip(kEnterClip);
  setInside(true);
}

void 电梯代码::onTriggerExit(qv::Collider& other) {
  if (!other.gameObject().compareTag(tags::kPlayer))
    return;
  playClip(kLeaveClip);
  setInside(false);
}

// Each start runs its own ride; the first to end changes the scene, which
// ends the others with it.
void 电梯代码::电梯启动() {
  playClip(kStartClip);
  if (动画)
    动画->setTrigger(kStart);
  else
    common::reportFault(*this, "动画", "动画 (the animator) is not set");
  // The wait runs as a sequence, so this call returns while the ride is still going on.
  startSequence(切换场景());
}

qv::Sequence 电梯代码::切换场景() {
  co_await qv::waitSeconds(kRideSeconds);
  common::loadScene(*this, std::string_view(到达的场景));
}

void 电梯代码::playClip(std::size_t i) {
  // A clip that clipAt cannot supply is skipped, and the animator step after it still runs.
  if (qv::AudioClip* clip = common::clipAt(*this, 音频, i, "音频"))
    common::playClip(*this, 播放机, clip, "音频");
}

void 电梯代码::setInside(bool inside) {
  if (动画)
    动画->setBool(kInside, inside);
  else
    common::reportFault(*this, "动画", "动画 (the animator) is not set");
}
