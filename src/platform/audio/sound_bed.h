#pragma once

#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"

namespace qv {

class AudioSystem;

// A loop laid under a scene while its object is on: the title's music, a
// room's hum, the rain on a roof. It is heard flat, the same wherever the
// player stands, through the mixer gain `group` ("music" or "effects").
// It fades in over `fade` seconds and, when the object goes (with its
// scene), fades out over as long while the next scene's bed fades in; a
// bed the next scene lays too plays on without a break.
class SoundBed : public Component {
  QV_TYPE(SoundBed)
 public:
  Ref<AudioClip> clip;
  float volume = 1;
  float fade = 1.5f;
  std::string group = "music";

  void onEnable() override;
  void onDisable() override;

 private:
  Ref<AudioClip> playing_;  // what onEnable asked for, given back on disable
  AudioSystem* system_ = nullptr;
};

}  // namespace qv
