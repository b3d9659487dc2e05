#pragma once

#include <cstdint>

#include "platform/audio/audio_clip.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace qv {

// Names a voice of the audio system; a released voice's id reads as stale,
// because its slot's generation moves on.
struct VoiceId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0: no voice
  explicit operator bool() const { return generation != 0; }
};

// The mixer gains a source's level goes through, besides master.
enum class VolumeGroup : std::uint8_t { Music, Effects, Footsteps };
inline constexpr int kVolumeGroups = 3;

// How level falls with distance, past `minDistance`; all of them stop
// falling at `maxDistance`.
enum class Attenuation : std::uint8_t { Inverse, Linear, Exponential };

// Where and how a voice is heard.
struct Spatial {
  bool flat = false;  // centred at its own level wherever the object is: UI, the music bed
  float minDistance = 1;
  float maxDistance = 40;
  float rolloff = 1;
  Attenuation attenuation = Attenuation::Inverse;
  bool doppler = false;
  VolumeGroup group = VolumeGroup::Effects;
};

// The engine-owned playback state of one audio source.
struct Voice {
  std::uint32_t generation = 1;
  bool inUse = false;
  Ref<AudioClip> clip;
  float volume = 1;
  bool loop = false;
  bool playing = false;  // started and not yet stopped or ended; true while paused
  bool paused = false;
  double position = 0;  // seconds into the clip, advanced by real time
  int activeSlot = -1;  // place in the system's list of playing voices

  Ref<Transform> emitter;  // where a 3D voice sounds from
  Spatial spatial;
  // New on every start and seek: tells the backend to play again from
  // `cuePosition`, where the voice was put. Its own clock runs from there
  // before the backend first hears it, at the end of the frame.
  std::uint64_t cue = 0;
  double cuePosition = 0;
  int channel = -1;  // the backend's playback slot, -1 while it has none
};

}  // namespace qv
