/*
 * Decodes Ogg Vorbis files with stb_vorbis into float samples. Decoders are created in openFile(),
 * which turns away an implausible header before a buffer is sized by its channel count. probeOgg()
 * closes its decoder at once, readOgg() drains a local OggStream into mono, and an OggStream kept
 * by its owner holds the decoder and its place between reads.
 */
#include "platform/audio/ogg.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <vector>

#include "platform/core/content_files.h"

namespace qv {
namespace {

// Nobody ships game sounds past these; larger figures are a corrupt header.
constexpr int kMaxRate = 384000;
constexpr int kMaxChannels = 8;

// The caller owns the returned decoder and must close it. `info` is written only on success.
stb_vorbis* openFile(const std::filesystem::path& file, OggInfo& info, std::string& error) {
  std::string why;
  std::FILE* f = openRegularFile(file, &why);
  if (!f) {
    error = "cannot open the file (" + why + ")";
    return nullptr;
  }
  int code = 0;
  // Closes the file, on failure too.
  stb_vorbis* v = stb_vorbis_open_file(f, 1, &code, nullptr);
  if (!v) {
    error = "not an Ogg Vorbis file (stb_vorbis error " + std::to_string(code) + ")";
    return nullptr;
  }
  stb_vorbis_info i = stb_vorbis_get_info(v);
  if (i.channels <= 0 || i.channels > kMaxChannels || i.sample_rate == 0 ||
      i.sample_rate > unsigned(kMaxRate)) {
    error = "implausible format: " + std::to_string(i.channels) + " channels at " +
            std::to_string(i.sample_rate) + " Hz";
    stb_vorbis_close(v);
    return nullptr;
  }
  info.sampleRate = int(i.sample_rate);
  info.channels = i.channels;
  info.frames = stb_vorbis_stream_length_in_samples(v);
  return v;
}

}  // namespace

std::optional<OggInfo> probeOgg(const std::filesystem::path& file, std::string& error) {
  OggInfo info;
  stb_vorbis* v = openFile(file, info, error);
  if (!v)
    return std::nullopt;
  stb_vorbis_close(v);
  return info;
}

std::optional<WavData> readOgg(const std::filesystem::path& file, std::string& error) {
  OggStream stream;
  if (!stream.open(file, error))
    return std::nullopt;
  const int channels = stream.info().channels;
  WavData out;
  out.sampleRate = stream.info().sampleRate;
  out.samples.reserve(stream.info().frames);
  // Sized in whole frames: stereo gives 8192 floats, so no frame is split between two reads.
  std::vector<float> block(4096 * std::size_t(channels));
  while (std::size_t frames = stream.read(block)) {
    for (std::size_t f = 0; f < frames; ++f) {
      float sum = 0;
      for (int c = 0; c < channels; ++c)
        sum += block[f * channels + c];
      // The mean, not the sum: 0.5 and 0.1 give 0.3, so full-scale channels do not add up past 1.
      out.samples.push_back(sum / float(channels));
    }
  }
  return out;
}

OggStream::~OggStream() {
  if (vorbis_)
    stb_vorbis_close(vorbis_);
}

bool OggStream::open(const std::filesystem::path& file, std::string& error) {
  if (vorbis_) {
    stb_vorbis_close(vorbis_);
    vorbis_ = nullptr;
  }
  vorbis_ = openFile(file, info_, error);
  return vorbis_ != nullptr;
}

std::size_t OggStream::read(std::span<float> out) {
  if (!vorbis_ || info_.channels <= 0)
    return 0;
  // Rounds down: 9 floats of stereo make 4 frames, and the last float is left untouched.
  const std::size_t want = out.size() / std::size_t(info_.channels);
  std::size_t got = 0;
  // The decoder hands out at most one Vorbis packet per call.
  while (got < want) {
    // The room is passed in floats, but the result counts samples per channel, so it adds to `got`
    // as it is.
    int n = stb_vorbis_get_samples_float_interleaved(
        vorbis_, info_.channels, out.data() + got * info_.channels,
        int((want - got) * std::size_t(info_.channels)));
    if (n <= 0)
      break;
    got += std::size_t(n);
  }
  return got;
}

bool OggStream::seek(std::uint64_t frame) {
  if (!vorbis_)
    return false;
  if (frame == 0)
    return stb_vorbis_seek_start(vorbis_) != 0;
  return stb_vorbis_seek(vorbis_, unsigned(frame)) != 0;
}

}  // namespace qv
