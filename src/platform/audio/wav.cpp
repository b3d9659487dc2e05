/*
 * Decodes a RIFF/WAVE image held in memory into mono float samples. readWav walks the chunks in
 * file order, readFormat checks the format chunk, and the first data chunk then goes to decode,
 * which averages the channels of each frame through sampleAt. The format must come first because
 * decode relies on the ranges readFormat has checked. Failures come back as an empty result with a
 * message in `error`.
 */
#include "platform/audio/wav.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qv {
namespace {

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kFloat = 3;
constexpr std::uint16_t kExtensible = 0xFFFE;
// Nobody ships game sounds past this; a larger figure is a corrupt header.
constexpr std::uint32_t kMaxRate = 384000;
constexpr std::uint16_t kMaxChannels = 16;

std::uint32_t le32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}
std::uint16_t le16(const std::uint8_t* p) {
  return std::uint16_t(p[0] | p[1] << 8);
}

struct Format {
  std::uint16_t encoding = 0;
  std::uint16_t channels = 0;
  std::uint32_t rate = 0;
  std::uint16_t bits = 0;
};

bool readFormat(std::span<const std::uint8_t> chunk, Format& f, std::string& error) {
  if (chunk.size() < 16) {
    error = "format chunk is too short";
    return false;
  }
  f.encoding = le16(&chunk[0]);
  f.channels = le16(&chunk[2]);
  f.rate = le32(&chunk[4]);
  f.bits = le16(&chunk[14]);
  // The extensible form keeps the real encoding in the sub-format at byte 24, so at least 26 bytes
  // are needed to read it; a shorter chunk keeps 0xFFFE and is refused below.
  if (f.encoding == kExtensible && chunk.size() >= 26)
    f.encoding = le16(&chunk[24]);  // the sub-format GUID starts with the plain code
  if (f.encoding != kPcm && f.encoding != kFloat) {
    error = "unsupported encoding " + std::to_string(f.encoding) + " (only PCM and float)";
    return false;
  }
  bool bitsOk = f.encoding == kFloat
                    ? f.bits == 32
                    : (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
  if (!bitsOk) {
    error = "unsupported sample size of " + std::to_string(f.bits) + " bits";
    return false;
  }
  if (f.channels == 0 || f.channels > kMaxChannels || f.rate == 0 || f.rate > kMaxRate) {
    error = "implausible format: " + std::to_string(f.channels) + " channels at " +
            std::to_string(f.rate) + " Hz";
    return false;
  }
  return true;
}

float sampleAt(const std::uint8_t* p, const Format& f) {
  switch (f.bits) {
    case 8:
      // 8-bit WAV samples are unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255 about
      // 0.992.
      return (float(p[0]) - 128.0f) / 128.0f;
    case 16:
      return float(std::int16_t(le16(p))) / 32768.0f;
    case 24: {
      // Three bytes only: a fourth may lie past the end of the file.
      std::uint32_t u =
          std::uint32_t(p[0]) << 8 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 24;
      // The sample sits in the top three bytes, so the shift back down carries its sign: FF FF FF
      // becomes -1, then -1 / 8388608.
      return float(std::int32_t(u) >> 8) / 8388608.0f;
    }
    default:
      if (f.encoding == kFloat) {
        float v;
        std::uint32_t bits = le32(p);
        std::memcpy(&v, &bits, sizeof v);
        // A NaN or an infinity would poison the whole mix; past full scale is clipped.
        return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
      }
      return float(std::int32_t(le32(p))) / 2147483648.0f;
  }
}

WavData decode(std::span<const std::uint8_t> data, const Format& f) {
  WavData out;
  out.sampleRate = int(f.rate);
  std::size_t bytesPerSample = f.bits / 8;
  std::size_t frameBytes = bytesPerSample * f.channels;
  // Rounds down, dropping a partial last frame: 10 bytes of 16-bit stereo are 2 frames of 4 bytes.
  // The divisor is not zero because readFormat refuses zero channels and sizes below 8 bits.
  std::size_t frames = data.size() / frameBytes;
  out.samples.resize(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    const std::uint8_t* p = data.data() + i * frameBytes;
    float sum = 0;
    for (std::uint16_t c = 0; c < f.channels; ++c)
      sum += sampleAt(p + c * bytesPerSample, f);
    // Dividing by the channel count keeps the mix within [-1, 1]; 0.5 and -0.1 give 0.2.
    out.samples[i] = sum / float(f.channels);
  }
  return out;
}

}  // namespace

std::optional<WavData> readWav(std::span<const std::uint8_t> bytes, std::string& error) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    error = "not a RIFF/WAVE file";
    return std::nullopt;
  }
  Format format;
  bool haveFormat = false;
  std::size_t at = 12;
  // Needs a full 8-byte chunk header, which also keeps `available` below from wrapping; fewer
  // trailing bytes are ignored.
  while (at + 8 <= bytes.size()) {
    const std::uint8_t* head = bytes.data() + at;
    std::uint32_t size = le32(head + 4);
    std::size_t bodyAt = at + 8;
    std::size_t available = bytes.size() - bodyAt;
    bool isData = std::memcmp(head, "data", 4) == 0;
    if (size > available && !isData) {
      error = "chunk at byte " + std::to_string(at) + " runs past the end of the file";
      return std::nullopt;
    }
    // Writers that stream often leave the data size unpatched: take what is there.
    auto body = bytes.subspan(bodyAt, size > available ? available : size);
    if (std::memcmp(head, "fmt ", 4) == 0) {
      if (!readFormat(body, format, error))
        return std::nullopt;
      haveFormat = true;
    } else if (isData) {
      if (!haveFormat) {
        error = "data chunk before the format chunk";
        return std::nullopt;
      }
      return decode(body, format);
    }
    // A 5-byte body moves on by 6; without the pad byte the next header would be read one byte
    // early.
    at = bodyAt + body.size() + (body.size() & 1);  // chunks are padded to even sizes
  }
  error = haveFormat ? "no data chunk" : "no format chunk";
  return std::nullopt;
}

}  // namespace qv
