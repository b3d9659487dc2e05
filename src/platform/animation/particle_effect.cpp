/*
 * Keeps the play state and clock of one particle emitter. onEnable lists the effect with the
 * animation system and may start it, update advances the clock, and onDisable unlists and resets
 * it.
 */
#include "platform/animation/particle_effect.h"

#include "platform/animation/animation_system.h"
#include "platform/core/run.h"

namespace qv {

QV_DEFINE_TYPE(ParticleEffect, "ParticleEffect", Component)

void ParticleEffect::reflect(TypeBuilder<ParticleEffect>& type) {
  type.field("playOnAwake", &ParticleEffect::playOnAwake)
      .field("loop", &ParticleEffect::loop)
      .field("duration", &ParticleEffect::duration)
      .field("rate", &ParticleEffect::rate)
      .field("lifetime", &ParticleEffect::lifetime)
      .field("speed", &ParticleEffect::speed)
      .field("size", &ParticleEffect::size)
      .field("color", &ParticleEffect::color);
}

void ParticleEffect::play() {
  if (playing_)
    return;
  playing_ = true;
  elapsed_ = 0;
}

void ParticleEffect::stop() {
  playing_ = false;
  elapsed_ = 0;
}

void ParticleEffect::onEnable() {
  if (auto* animation = run().system<AnimationSystem>())
    animation->add(*this);
  if (playOnAwake)
    play();
}

void ParticleEffect::onDisable() {
  if (auto* animation = run().system<AnimationSystem>())
    animation->remove(*this);
  // Without this reset, an effect switched on again would resume at its old elapsed time, as
  // play() ignores one already playing.
  stop();
}

void ParticleEffect::update() {
  if (!playing_)
    return;
  elapsed_ += run().time().deltaTime;
  // A looping effect's elapsed_ keeps growing past duration.
  if (!loop && elapsed_ >= duration)
    stop();
}

}  // namespace qv
