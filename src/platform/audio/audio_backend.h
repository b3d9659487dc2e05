#pragma once

#include <span>

#include "platform/audio/voice.h"

namespace qv {

// Turns what plays into sound. The audio system keeps time and state; a
// backend only hears, once a frame, the voices that are audible and how much
// real time the frame took.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void mix(std::span<Voice* const> audible, double seconds) = 0;
  // The game is paused (the window lost focus): the speaker goes quiet until
  // resumed, and resuming plays nothing queued before the pause.
  virtual void setPaused(bool) {}
};

// Headless runs and tests: playback state advances, nothing is heard.
class SilentBackend : public AudioBackend {
 public:
  void mix(std::span<Voice* const>, double) override {}
};

}  // namespace qv
