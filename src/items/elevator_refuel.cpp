/*
 * Starts the sound and the animator together and leaves the scene change to a sequence that waits
 * out the ride. A missing sound or animator is reported but does not stop the ride, so the
 * destination still loads.
 */
#include "items/elevator_refuel.h"

#include "common/fault.h"
#include "common/scene_requests.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"

QV_DEFINE_TYPE(电梯加油, "电梯加油", qv::Component)

void 电梯加油::reflect(qv::TypeBuilder<电梯加油>& type) {
  type.field("到达的场景", &电梯加油::到达的场景).field("动画", &电梯加油::动画);
}

void 电梯加油::start() {
  audio_ = getComponent<qv::AudioSource>();
}

void 电梯加油::启动() {
  if (audio_)
    audio_->play();
  else
    common::reportFault(*this, "audio", "no audio source on the refuel point");
  if (动画)
    动画->setEnabled(true);
  else
    common::reportFault(*this, "动画", "动画 (the animator) is not set");
  startSequence(切换场景());
}

qv::Sequence 电梯加油::切换场景() {
  co_await qv::waitSeconds(kRideSeconds);
  common::loadScene(*this, std::string_view(到达的场景));
}
