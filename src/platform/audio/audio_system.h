#pragma once
// The engine side of audio: every source's playback state lives here, in
// voices, advanced by real (unscaled) time at the start of each frame, so a
// source's isPlaying is exact in headless runs; the backend hears the
// audible voices at the end of the frame.

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/voice.h"
#include "platform/core/system.h"

namespace qv {

class Log;

class AudioSystem : public System {
 public:
  // `contentRoot` is the folder clip files are named under.
  explicit AudioSystem(std::unique_ptr<AudioBackend> backend,
                       std::filesystem::path contentRoot = {});

  VoiceId acquire();
  void release(VoiceId id);

  // From the start of `clip`.
  void start(VoiceId id, const AudioClip& clip, float volume, bool loop);
  void pause(VoiceId id);
  void resume(VoiceId id);
  void stop(VoiceId id);
  void setVolume(VoiceId id, float volume);
  void setLoop(VoiceId id, bool loop);
  // Seconds into the clip; a seek past the end of a one-shot ends it.
  void seek(VoiceId id, double seconds);

  bool isPlaying(VoiceId id) const;
  bool isPaused(VoiceId id) const;
  double position(VoiceId id) const;
  std::size_t playingCount() const { return active_.size(); }

  // Reads the clip's file the first time it is needed; a fault is logged once
  // and leaves a silent clip.
  void prepare(AudioClip& clip, Log& log) const;

  AudioBackend& backend() { return *backend_; }

  // While paused every source holds its place and nothing is mixed; the
  // first frame after resuming advances them by its own frame time only.
  void setPaused(bool paused);
  bool isPaused() const { return paused_; }

  void beginFrame(Run& run) override;
  void endFrame(Run& run) override;
  void sceneActivated(Run& run, Scene& scene) override;

 private:
  Voice* voice(VoiceId id);
  const Voice* voice(VoiceId id) const;
  void activate(Voice& v, std::uint32_t index);
  void deactivate(Voice& v);
  void advance(double seconds);

  std::unique_ptr<AudioBackend> backend_;
  std::filesystem::path contentRoot_;
  std::vector<Voice> voices_;
  std::vector<std::uint32_t> free_;
  std::vector<std::uint32_t> active_;
  std::vector<Voice*> audible_;
  double frameSeconds_ = 0;
  double lastRealtime_ = 0;
  bool clockStarted_ = false;
  bool paused_ = false;
};

// Adds an audio system to the run: silent unless a backend is given.
AudioSystem& installAudio(Run& run, std::filesystem::path contentRoot = {},
                          std::unique_ptr<AudioBackend> backend = nullptr);

}  // namespace qv
