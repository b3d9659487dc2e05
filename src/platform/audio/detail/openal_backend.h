#pragma once

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/detail/openal_reverb.h"

namespace qv {

class Log;
class OggStream;

// 3D sound on OpenAL Soft: every voice plays on an OpenAL source at its
// emitter's place (flat voices relative to the listener), with the chosen
// distance model, the room's EFX reverb and HRTF where asked for.
//
// The device is OpenAL's loopback device, so the backend decides the output
// layout itself and a test can hear exactly what the player would: render()
// hands out the next block of sound. With a speaker, an SDL output device
// calls render() on its own audio thread.
class OpenAlBackend : public AudioBackend {
 public:
  static constexpr int kRate = 48000;

  OpenAlBackend();
  ~OpenAlBackend() override;
  OpenAlBackend(const OpenAlBackend&) = delete;
  OpenAlBackend& operator=(const OpenAlBackend&) = delete;

  // False (and logged) when OpenAL or the speaker cannot be opened; the
  // backend then stays silent. `log` must outlive the backend.
  bool open(Log& log, const OutputSettings& output, bool speaker);
  bool isOpen() const { return context_ != nullptr; }
  int rate() const { return kRate; }
  int channels() const { return channels_; }
  bool hrtfActive() const { return hrtfActive_; }
  bool hasReverb() const { return reverb_.ok(); }
  // The next out.size() / channels() frames, interleaved.
  void render(std::span<float> out);
  // Frames rendered so far, by the speaker or by render().
  std::uint64_t renderedFrames() const { return rendered_.load(std::memory_order_relaxed); }

  void mix(std::span<Voice* const> audible, double seconds) override;
  void setPaused(bool paused) override;
  void voiceEnded(Voice& voice, bool ranOut) override;
  void setListener(const ListenerPose& pose) override;
  void setReverb(int preset, float weight) override;
  void setVolumes(const GroupVolumes& volumes) override;
  void setOutput(const OutputSettings& output) override;

 private:
  // Small pieces, so topping a stream up costs a frame little; together
  // they hold over half a second, so a slow frame does not starve it.
  static constexpr int kStreamBuffers = 16;
  static constexpr std::size_t kStreamFrames = 2048;
  static constexpr std::size_t kMaxChannels = 96;

  struct Channel {
    ALuint source = 0;
    bool inUse = false;
    bool draining = false;  // ran out: plays what it has left, then frees itself
    bool pausedByGame = false;
    bool placed = false;
    std::uint64_t cue = 0;
    std::uint64_t heard = 0;
    Spatial spatial;
    bool spatialSet = false;
    Vec3 lastPosition;
    // Streaming.
    std::unique_ptr<OggStream> stream;
    std::filesystem::path streamFile;
    std::array<ALuint, kStreamBuffers> buffers{};
    bool streamEnded = false;
    bool loop = false;
  };

  struct ClipBuffer {
    Ref<AudioClip> clip;
    ALuint buffer = 0;
  };

  bool openDirect(Log& log);
  bool openSpeaker(int wantChannels);
  void closeSpeaker();
  bool configure(const OutputSettings& output, bool newLayout);
  std::vector<ALCint> attributes(const OutputSettings& output, int channels) const;
  void makeCurrent();

  Channel* channelFor(Voice& v);
  int freeChannel();
  void release(Channel& c);
  void restart(Channel& c, Voice& v);
  void place(Channel& c, const Voice& v, double seconds);
  void applySpatial(Channel& c, const Spatial& s, const AudioClip* clip);
  ALuint bufferFor(const AudioClip& clip);
  bool startStream(Channel& c, const Voice& v, const AudioClip& clip);
  void feed(Channel& c);
  bool fill(Channel& c, ALuint buffer);

  Log* log_ = nullptr;
  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  LPALCRENDERSAMPLESSOFT renderSamples_ = nullptr;
  LPALCRESETDEVICESOFT resetDevice_ = nullptr;
  LPALDEFERUPDATESSOFT deferUpdates_ = nullptr;
  LPALPROCESSUPDATESSOFT processUpdates_ = nullptr;
  bool perSourceModel_ = false;
  bool spatializeStereo_ = false;
  OpenAlReverb reverb_;

  std::uint32_t speaker_ = 0;  // SDL audio device id
  bool wantSpeaker_ = false;
  bool sdlAudio_ = false;
  int channels_ = 2;
  bool hrtfActive_ = false;
  bool paused_ = false;
  OutputSettings output_;

  std::vector<Channel> pool_;
  std::unordered_map<const AudioClip*, ClipBuffer> clipBuffers_;
  std::vector<ALuint> allBuffers_;
  std::vector<float> scratch_;
  std::uint64_t frame_ = 0;
  std::atomic<std::uint64_t> rendered_{0};
  ListenerPose listener_;
  Vec3 lastListener_;
  bool listenerPlaced_ = false;
  Vec3 listenerVelocity_;
  GroupVolumes volumes_;
};

}  // namespace qv
