#pragma once
// The engine side of audio: every source's playback state lives here, in
// voices, advanced by real (unscaled) time at the start of each frame, so a
// source's isPlaying is exact in headless runs; the backend hears the
// audible voices at the end of the frame.

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/voice.h"
#include "platform/core/live_list.h"
#include "platform/core/system.h"

namespace qv {

class Log;
class ReverbZone;
class Transform;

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
  // Where a 3D voice sounds from, and how; a voice with no emitter sounds
  // at the listener.
  void setEmitter(VoiceId id, Transform* emitter, const Spatial& spatial);
  // Seconds into the clip; a seek past the end of a one-shot ends it.
  void seek(VoiceId id, double seconds);

  bool isPlaying(VoiceId id) const;
  bool isPaused(VoiceId id) const;
  double position(VoiceId id) const;
  std::size_t playingCount() const { return active_.size(); }

  // Reads the clip's file the first time it is needed; a fault is logged once
  // and leaves a silent clip. An Ogg file longer than the stream threshold
  // streams from disk instead of being read whole.
  void prepare(AudioClip& clip, Log& log) const;
  void setStreamThreshold(double seconds) { streamThreshold_ = seconds; }

  // The ears, once a frame: by default the first active object tagged
  // "MainCamera"; the game points it at its main camera.
  void setListenerFinder(std::function<Transform*(Run&)> finder);
  const ListenerPose& listener() const { return listener_; }

  // Told of every voice that starts, with where it sounds from (null for a
  // voice with no emitter): the game's captions listen here.
  using StartObserver = std::function<void(const AudioClip&, const Transform*, const Spatial&)>;
  void setStartObserver(StartObserver observer) { startObserver_ = std::move(observer); }

  const GroupVolumes& volumes() const { return volumes_; }
  void setVolumes(const GroupVolumes& volumes);
  // HRTF and the speaker layout; the backend applies what it can.
  void setOutput(const OutputSettings& output);
  const OutputSettings& output() const { return output_; }

  // Beds: the music and ambience loops a scene lays under everything. The
  // system owns their voices, so they outlive the scene that asked for them:
  // one scene's bed fades out while the next one's fades in, and a bed both
  // ask for plays on without a seam. Every play is matched by one fadeOut;
  // a bed fades out once nobody asks for it, over `fadeSeconds`.
  void playBed(const AudioClip& clip, float volume, VolumeGroup group, float fadeSeconds);
  void fadeOutBed(const AudioClip& clip, float fadeSeconds);
  // Where a bed's fade has got to, 0 when it is not playing.
  float bedLevel(const AudioClip& clip) const;
  std::size_t bedCount() const { return beds_.size(); }

  // The reverb zones that are live, for the room the listener is in.
  void add(ReverbZone& zone);
  void remove(ReverbZone& zone);

  AudioBackend& backend() { return *backend_; }

  // While paused (focus lost, in the background, a pause menu) every source
  // holds its place and nothing is mixed; the first frame after resuming
  // advances them by its own frame time only, and every voice goes on from
  // the sample it stopped at.
  void pause() { setPaused(true); }
  void resume() { setPaused(false); }
  void setPaused(bool paused);
  bool isPaused() const { return paused_; }

  void beginFrame(Run& run) override;
  void endFrame(Run& run) override;
  void sceneActivated(Run& run, Scene& scene) override;
  void shutdown(Run& run) override;

 private:
  Voice* voice(VoiceId id);
  const Voice* voice(VoiceId id) const;
  void activate(Voice& v, std::uint32_t index);
  void deactivate(Voice& v, bool ranOut = false);
  void advance(double seconds);
  void prepareOgg(AudioClip& clip, const std::filesystem::path& path, Log& log) const;
  void listen(Run& run);
  void placeInRoom();
  struct Bed;
  Bed* bed(const AudioClip& clip);
  void fadeBeds(double seconds);

  std::unique_ptr<AudioBackend> backend_;
  std::filesystem::path contentRoot_;
  std::vector<Voice> voices_;
  std::vector<std::uint32_t> free_;
  std::vector<std::uint32_t> active_;
  std::vector<Voice*> audible_;
  struct Bed {
    Ref<AudioClip> clip;
    VoiceId voice;
    int claims = 0;
    float volume = 1;  // where it fades in to
    float level = 0;
    float rate = 1;  // level per second
  };
  std::vector<Bed> beds_;
  LiveList<ReverbZone> zones_;
  std::function<Transform*(Run&)> listenerFinder_;
  StartObserver startObserver_;
  ListenerPose listener_;
  GroupVolumes volumes_;
  OutputSettings output_;
  std::uint64_t nextCue_ = 0;
  double streamThreshold_ = 10;
  double frameSeconds_ = 0;
  double lastRealtime_ = 0;
  bool clockStarted_ = false;
  bool paused_ = false;
};

// Adds an audio system to the run: silent unless a backend is given.
AudioSystem& installAudio(Run& run, std::filesystem::path contentRoot = {},
                          std::unique_ptr<AudioBackend> backend = nullptr);

}  // namespace qv
