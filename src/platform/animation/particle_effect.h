#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/live_list.h"
#include "platform/core/math.h"

namespace qv {

// A billboard particle emitter's state; the renderer draws the particles
// from it. Play and stop are instant: stopping clears what was emitted.
class ParticleEffect : public Component {
  QV_TYPE(ParticleEffect)
 public:
  bool playOnAwake = true;
  bool loop = true;
  float duration = 5;     // seconds of emission for an effect that does not loop
  float rate = 20;        // particles per second
  float lifetime = 1.5f;  // seconds each particle lives
  float speed = 0.5f;     // metres per second, outwards from the object
  float size = 0.1f;      // metres
  Color color{1, 1, 1, 1};

  // Starts from the beginning unless already playing.
  void play();
  void stop();
  bool isPlaying() const { return playing_; }
  // Scaled seconds since play().
  float elapsed() const { return elapsed_; }
  // Varies the particles' directions between effects; set when it goes live.
  std::uint32_t seed() const { return seed_; }

  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  friend class AnimationSystem;
  template <class>
  friend class LiveList;

  bool playing_ = false;
  float elapsed_ = 0;
  std::uint32_t seed_ = 0;
  LiveSlot liveSlot_;
};

}  // namespace qv
