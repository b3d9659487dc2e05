#pragma once

#include <cstdint>

#include "platform/audio/audio_clip.h"
#include "platform/core/ref.h"

namespace qv {

// Names a voice of the audio system; a released voice's id reads as stale,
// because its slot's generation moves on.
struct VoiceId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0: no voice
  explicit operator bool() const { return generation != 0; }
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
  double position = 0;   // seconds into the clip, advanced by real time
  double mixCursor = 0;  // seconds into the clip the backend has mixed up to
  int activeSlot = -1;   // place in the system's list of playing voices
};

}  // namespace qv
