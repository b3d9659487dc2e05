#pragma once
// Ogg Vorbis files, read from disk: whole, mixed down to mono like a WAV,
// or a piece at a time for the long ones that stream.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "platform/audio/wav.h"

struct stb_vorbis;

namespace qv {

struct OggInfo {
  int sampleRate = 0;
  int channels = 0;
  std::uint64_t frames = 0;  // samples per channel
};

// Null with `error` set when the file is not Ogg Vorbis we can play.
std::optional<OggInfo> probeOgg(const std::filesystem::path& file, std::string& error);
std::optional<WavData> readOgg(const std::filesystem::path& file, std::string& error);

// Decodes one file in order; a voice that streams holds one of its own.
class OggStream {
 public:
  OggStream() = default;
  ~OggStream();
  OggStream(const OggStream&) = delete;
  OggStream& operator=(const OggStream&) = delete;

  bool open(const std::filesystem::path& file, std::string& error);
  bool isOpen() const { return vorbis_ != nullptr; }
  const OggInfo& info() const { return info_; }
  // Interleaved frames into `out` (a whole number of frames); fewer than
  // asked only at the end of the file.
  std::size_t read(std::span<float> out);
  bool seek(std::uint64_t frame);

 private:
  stb_vorbis* vorbis_ = nullptr;
  OggInfo info_;
};

}  // namespace qv
