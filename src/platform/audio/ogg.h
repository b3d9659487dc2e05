#pragma once
// Ogg Vorbis files: whole, mixed down to mono like a WAV, or a piece at a
// time for the long ones that stream. The file is held in memory and decoded
// from there; nothing is ever decoded past the length the file states, and a
// clip read whole is held to kMaxWholeOggFrames.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/wav.h"

namespace qv {

// About five and a half minutes at 48 kHz, 64 MB of samples: past it a clip
// streams, and a clip asked to be read whole is refused.
constexpr std::uint64_t kMaxWholeOggFrames = std::uint64_t(1) << 24;

struct OggInfo {
  int sampleRate = 0;
  int channels = 0;
  std::uint64_t frames = 0;  // samples per channel
};

// Null with `error` set when the bytes are not Ogg Vorbis we can play.
std::optional<OggInfo> probeOgg(std::span<const std::uint8_t> bytes, std::string& error);
// The whole sound; a stream that is damaged past its headers is refused too.
std::optional<WavData> decodeOgg(std::span<const std::uint8_t> bytes, std::string& error);
// Decodes everything and keeps nothing: the content check of a streamed clip.
bool checkOgg(std::span<const std::uint8_t> bytes, std::string& error);

std::optional<OggInfo> probeOgg(const std::filesystem::path& file, std::string& error);
std::optional<WavData> readOgg(const std::filesystem::path& file, std::string& error);

// Decodes one file in order; a voice that streams holds one of its own.
class OggStream {
 public:
  OggStream();
  ~OggStream();
  OggStream(const OggStream&) = delete;
  OggStream& operator=(const OggStream&) = delete;

  bool open(const std::filesystem::path& file, std::string& error);
  bool open(std::vector<std::uint8_t> bytes, std::string& error);
  bool isOpen() const;
  const OggInfo& info() const { return info_; }
  // Interleaved frames into `out` (a whole number of frames); fewer than
  // asked only at the end of the file, or where it is damaged (`fault()`).
  std::size_t read(std::span<float> out);
  bool seek(std::uint64_t frame);
  // Frames read since the start.
  std::uint64_t position() const;
  // Why the last read stopped early, or empty.
  const std::string& fault() const { return fault_; }
  // After the stated length was read: whether the data goes on (a file that
  // understates its length, which would otherwise be cut short unsaid).
  bool runsPastEnd();

  struct Decoder;

 private:
  void close();

  std::unique_ptr<Decoder> decoder_;
  OggInfo info_;
  std::string fault_;
};

}  // namespace qv
