#pragma once

#include <array>
#include <span>

#include "platform/audio/voice.h"
#include "platform/core/math.h"

namespace qv {

// Where the ears are: the main camera, in world space.
struct ListenerPose {
  Vec3 position;
  Vec3 forward = Vec3::forward();
  Vec3 up = Vec3::up();
};

struct GroupVolumes {
  float master = 1;
  std::array<float, kVolumeGroups> group{1, 1, 1};  // by VolumeGroup
};

// The speaker layout the sound is rendered for.
enum class OutputMode : std::uint8_t { Auto, Mono, Stereo, Quad, Surround51, Surround71 };

struct OutputSettings {
  bool hrtf = true;  // headphone spatialisation; only ever applies to stereo
  OutputMode mode = OutputMode::Auto;
};

// Turns what plays into sound. The audio system keeps time and state; a
// backend hears, once a frame, where the listener is, the room it is in and
// the voices that play, and how much real time the frame took.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Every voice that plays and is not paused, muted ones included so they
  // keep their place. A voice missing from the list that still has a channel
  // is paused.
  virtual void mix(std::span<Voice* const> audible, double seconds) = 0;
  // The game is paused (the window lost focus): every voice holds where it
  // is until resumed.
  virtual void setPaused(bool) {}
  // The voice stopped; `ranOut` when it reached its clip's end by itself, so
  // what the speaker still has of it may finish.
  virtual void voiceEnded(Voice&, bool ranOut) {}
  virtual void setListener(const ListenerPose&) {}
  // `preset` from findReverbPreset, -1 for none; `weight` in [0, 1].
  virtual void setReverb(int preset, float weight) {}
  virtual void setVolumes(const GroupVolumes&) {}
  virtual void setOutput(const OutputSettings&) {}
};

// Headless runs and tests: playback state advances, nothing is heard.
class SilentBackend : public AudioBackend {
 public:
  void mix(std::span<Voice* const>, double) override {}
};

}  // namespace qv
