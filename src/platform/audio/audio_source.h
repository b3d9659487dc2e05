#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/audio/voice.h"
#include "platform/core/component.h"

namespace qv {

class AudioSystem;

// Plays a clip on its object. Its playback state is the audio system's: the
// source holds only what content configures and the id of its voice, so a
// copy made by instantiate starts silent with a voice of its own.
//
// A source sounds from its object's world position unless `flat` (UI sounds,
// the music bed): full level within `minDistance`, falling by `attenuation`
// ("inverse", "linear" or "exponential") and `rolloff` until `maxDistance`.
// `group` ("effects", "music" or "footsteps") names the mixer gain it goes
// through; `doppler` bends its pitch as it moves.
class AudioSource : public Component {
  QV_TYPE(AudioSource)
 public:
  AudioSource() = default;
  AudioSource(const AudioSource& other);

  AudioClip* clip() const { return clip_.get(); }
  // A different clip stops what plays; the new one is heard from the next play().
  void setClip(AudioClip* clip);
  float volume() const { return volume_; }
  // Kept within [0, 1]; heard at once.
  void setVolume(float volume);
  bool loop() const { return loop_; }
  void setLoop(bool loop);
  bool playOnAwake() const { return playOnAwake_; }
  void setPlayOnAwake(bool play) { playOnAwake_ = play; }
  // As the fields above say; heard from the next frame.
  const Spatial& spatial() const { return spatial_; }
  void setSpatial(const Spatial& spatial);

  // From the start, also when already playing or paused.
  void play();
  void pause();
  void unPause();
  void stop();
  // False while paused.
  bool isPlaying() const;
  // Seconds into the clip.
  float time() const;
  void setTime(float seconds);

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  AudioSystem* audio();
  void reportOnce(const char* key, const std::string& what);
  void resolveSpatial();

  Ref<AudioClip> clip_;
  float volume_ = 1;
  bool loop_ = false;
  bool playOnAwake_ = false;
  bool flat_ = false;
  float minDistance_ = Spatial{}.minDistance;
  float maxDistance_ = Spatial{}.maxDistance;
  float rolloff_ = Spatial{}.rolloff;
  std::string attenuation_ = "inverse";
  bool doppler_ = false;
  std::string group_ = "effects";
  Spatial spatial_;

  AudioSystem* system_ = nullptr;
  VoiceId voice_;
};

}  // namespace qv
