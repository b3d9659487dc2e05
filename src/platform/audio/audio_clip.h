#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/asset.h"

namespace qv {

class Log;

// A sound: mono samples at their own rate, or, for a long Ogg Vorbis file
// (ambience, music), a stream read from disk while it plays. Content names a
// WAV or Ogg file under content/ in `file`; the audio system reads it the
// first time the clip is needed. A file that is missing or broken is
// reported once and the clip plays as silence of length 0.
class AudioClip : public Asset {
  QV_TYPE(AudioClip)
 public:
  std::string file;  // relative to the content folder, e.g. "sounds/pick_up.wav"

  // Seconds.
  double length() const { return length_; }
  int sampleRate() const { return sampleRate_; }
  const std::vector<float>& samples() const { return samples_; }
  // A streamed clip holds no samples: it is decoded from `streamFile()` as it
  // plays, in its own channel count.
  bool streamed() const { return !streamFile_.empty(); }
  const std::filesystem::path& streamFile() const { return streamFile_; }
  int channels() const { return channels_; }
  // True once a load was tried (successfully or not) or samples were set.
  bool ready() const { return ready_; }

  void setSamples(std::vector<float> samples, int sampleRate);
  void setStream(std::filesystem::path file, int sampleRate, int channels, std::uint64_t frames);
  // `where` names the source of the bytes in the message of a fault.
  bool loadWav(std::span<const std::uint8_t> bytes, std::string_view where, Log& log);
  // Silence of length 0, after a reported fault.
  void markBroken();

 private:
  std::vector<float> samples_;
  std::filesystem::path streamFile_;
  int sampleRate_ = 0;
  int channels_ = 1;
  double length_ = 0;
  bool ready_ = false;
};

}  // namespace qv
