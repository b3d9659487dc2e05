#include "platform/audio/ogg.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "platform/core/content_files.h"

namespace qv {
namespace {

// Nobody ships game sounds past these; larger figures are a corrupt header.
constexpr long kMaxRate = 384000;
constexpr int kMaxChannels = 8;
// A Vorbis packet of one byte gives at most half its largest block (4,096
// samples): a stated length past this many frames a byte is a lie.
constexpr std::uint64_t kMaxFramesPerByte = 8192;

std::string decoderFault(long code) {
  switch (code) {
    case OV_HOLE:
      return "a page is missing or damaged";
    case OV_EBADLINK:
      return "a link of the stream is damaged";
    case OV_ENOTVORBIS:
      return "not an Ogg Vorbis file";
    case OV_EBADHEADER:
      return "a Vorbis header is damaged";
    case OV_EVERSION:
      return "a Vorbis version this game does not read";
    case OV_EREAD:
    case OV_EFAULT:
      return "the file cannot be read";
    default:
      return "the decoder refused it (code " + std::to_string(code) + ")";
  }
}

bool readWhole(const std::filesystem::path& file, std::vector<std::uint8_t>& out,
               std::string& error) {
  std::string why;
  std::FILE* f = openRegularFile(file, &why);
  if (!f) {
    error = "cannot open the file (" + why + ")";
    return false;
  }
  out.clear();
  std::uint8_t block[65536];
  while (std::size_t n = std::fread(block, 1, sizeof block, f)) {
    if (out.size() + n > kMaxContentFileBytes) {
      std::fclose(f);
      error = "the file is larger than " + std::to_string(kMaxContentFileBytes >> 20) + " MB";
      return false;
    }
    out.insert(out.end(), block, block + n);
  }
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed)
    error = "the file cannot be read";
  return !failed;
}

std::uint32_t pageChecksum(const std::uint8_t* page, std::size_t size) {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t r = i << 24;
      for (int k = 0; k < 8; ++k)
        r = r & 0x80000000u ? (r << 1) ^ 0x04C11DB7u : r << 1;
      t[i] = r;
    }
    return t;
  }();
  std::uint32_t crc = 0;
  for (std::size_t i = 0; i < size; ++i) {
    // The checksum field itself counts as zeros.
    std::uint8_t b = i >= 22 && i < 26 ? 0 : page[i];
    crc = (crc << 8) ^ table[((crc >> 24) & 0xff) ^ b];
  }
  return crc;
}

// The serial numbers of the whole pages in `bytes`, as the decoder will see
// them (a page whose checksum fails is skipped there too), up to two.
int streamsIn(std::span<const std::uint8_t> bytes) {
  std::uint32_t first = 0;
  int found = 0;
  std::size_t at = 0;
  while (at + 27 <= bytes.size()) {
    const std::uint8_t* p = bytes.data() + at;
    std::size_t header = 27 + std::size_t(p[26]);
    std::size_t body = 0;
    bool whole = std::memcmp(p, "OggS", 4) == 0 && p[4] == 0 && at + header <= bytes.size();
    if (whole) {
      for (std::size_t i = 27; i < header; ++i)
        body += p[i];
      whole = at + header + body <= bytes.size();
    }
    if (!whole || pageChecksum(p, header + body) != (std::uint32_t(p[22]) | p[23] << 8 |
                                                     p[24] << 16 | std::uint32_t(p[25]) << 24)) {
      ++at;  // look for the next capture pattern
      continue;
    }
    std::uint32_t serial =
        std::uint32_t(p[14]) | p[15] << 8 | p[16] << 16 | std::uint32_t(p[17]) << 24;
    if (found == 0)
      first = serial, found = 1;
    else if (serial != first)
      return 2;
    at += header + body;
  }
  return found;
}

}  // namespace

// The file's bytes and the decoder reading them through callbacks.
struct OggStream::Decoder {
  std::vector<std::uint8_t> bytes;
  std::size_t at = 0;
  OggVorbis_File file{};
  bool opened = false;
  // Frames handed out since the start: reading stops at the stated length.
  std::uint64_t position = 0;

  ~Decoder() {
    if (opened)
      ov_clear(&file);
  }

  static std::size_t read(void* out, std::size_t size, std::size_t count, void* self) {
    auto& d = *static_cast<Decoder*>(self);
    if (size == 0)
      return 0;
    std::size_t items = std::min(count, (d.bytes.size() - d.at) / size);
    if (items == 0)
      return 0;
    std::memcpy(out, d.bytes.data() + d.at, items * size);
    d.at += items * size;
    return items;
  }
  static int seek(void* self, ogg_int64_t offset, int whence) {
    auto& d = *static_cast<Decoder*>(self);
    ogg_int64_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? ogg_int64_t(d.at)
                       : whence == SEEK_END ? ogg_int64_t(d.bytes.size())
                                            : -1;
    if (base < 0 || offset < -base || offset > ogg_int64_t(d.bytes.size()) - base)
      return -1;
    d.at = std::size_t(base + offset);
    return 0;
  }
  static long tell(void* self) { return long(static_cast<Decoder*>(self)->at); }
};

OggStream::OggStream() = default;
OggStream::~OggStream() = default;

bool OggStream::isOpen() const {
  return decoder_ != nullptr;
}

std::uint64_t OggStream::position() const {
  return decoder_ ? decoder_->position : 0;
}

void OggStream::close() {
  decoder_.reset();
  info_ = {};
  fault_.clear();
}

bool OggStream::open(const std::filesystem::path& file, std::string& error) {
  close();
  std::vector<std::uint8_t> bytes;
  if (!readWhole(file, bytes, error))
    return false;
  return open(std::move(bytes), error);
}

bool OggStream::open(std::vector<std::uint8_t> bytes, std::string& error) {
  close();
  // A game sound is one stream. The decoder's walk over chained ones loses
  // what it had read when a damaged link stops it (Debian's 1.3.7), so they
  // are refused before it starts.
  if (streamsIn(bytes) > 1) {
    error = "it holds more than one stream (chained or damaged); export it as one";
    return false;
  }
  auto d = std::make_unique<Decoder>();
  d->bytes = std::move(bytes);
  const ov_callbacks callbacks{&Decoder::read, &Decoder::seek, nullptr, &Decoder::tell};
  if (int code = ov_open_callbacks(d.get(), &d->file, nullptr, 0, callbacks); code != 0) {
    error = decoderFault(code);
    return false;
  }
  d->opened = true;
  // Every link of a chained file must sound like the first: one voice plays them all.
  const long links = ov_streams(&d->file);
  const vorbis_info* first = ov_info(&d->file, 0);
  if (!first || links < 1) {
    error = "not an Ogg Vorbis file";
    return false;
  }
  if (first->channels <= 0 || first->channels > kMaxChannels || first->rate <= 0 ||
      first->rate > kMaxRate) {
    error = "implausible format: " + std::to_string(first->channels) + " channels at " +
            std::to_string(first->rate) + " Hz";
    return false;
  }
  for (long i = 1; i < links; ++i) {
    const vorbis_info* link = ov_info(&d->file, int(i));
    if (!link || link->channels != first->channels || link->rate != first->rate) {
      error = "its chained streams differ in channels or rate";
      return false;
    }
  }
  const ogg_int64_t total = ov_pcm_total(&d->file, -1);
  if (total <= 0) {
    error = "it states no length";
    return false;
  }
  if (std::uint64_t(total) / kMaxFramesPerByte > d->bytes.size()) {
    error = "it states a length of " + std::to_string(total) +
            " frames, more than its data can hold (damaged?)";
    return false;
  }
  info_.sampleRate = int(first->rate);
  info_.channels = first->channels;
  info_.frames = std::uint64_t(total);
  decoder_ = std::move(d);
  return true;
}

std::size_t OggStream::read(std::span<float> out) {
  if (!decoder_)
    return 0;
  const std::size_t channels = std::size_t(info_.channels);
  const std::uint64_t left = info_.frames - std::min(info_.frames, decoder_->position);
  const std::size_t want = std::size_t(std::min<std::uint64_t>(out.size() / channels, left));
  std::size_t got = 0;
  // The decoder hands out at most one Vorbis packet per call.
  while (got < want) {
    float** pcm = nullptr;
    int link = 0;
    long n =
        ov_read_float(&decoder_->file, &pcm, int(std::min<std::size_t>(want - got, 4096)), &link);
    if (n < 0) {
      fault_ = decoderFault(n) + " after " + std::to_string(decoder_->position + got) + " frames";
      break;
    }
    if (n == 0)
      break;
    for (long f = 0; f < n; ++f) {
      for (std::size_t c = 0; c < channels; ++c) {
        float s = pcm[c][f];
        // Damaged data can decode to anything; the speaker gets a sample.
        out[(got + std::size_t(f)) * channels + c] =
            std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
      }
    }
    got += std::size_t(n);
  }
  decoder_->position += got;
  return got;
}

bool OggStream::seek(std::uint64_t frame) {
  if (!decoder_ || frame > info_.frames)
    return false;
  fault_.clear();
  if (ov_pcm_seek(&decoder_->file, ogg_int64_t(frame)) != 0)
    return false;
  decoder_->position = frame;
  return true;
}

bool OggStream::runsPastEnd() {
  if (!decoder_ || decoder_->position < info_.frames)
    return false;
  float** pcm = nullptr;
  int link = 0;
  return ov_read_float(&decoder_->file, &pcm, 4096, &link) > 0;
}

namespace {

// Reads the stream to its stated end, handing each block to `take`; a
// damaged page, or data running on past the stated length, is a fault.
template <class Take>
bool decodeAll(OggStream& stream, std::string& error, Take take) {
  const std::size_t channels = std::size_t(stream.info().channels);
  std::vector<float> block(4096 * channels);
  while (std::size_t frames = stream.read(block))
    take(std::span<const float>(block.data(), frames * channels));
  if (!stream.fault().empty()) {
    error = stream.fault();
    return false;
  }
  if (stream.position() < stream.info().frames) {
    error = "it ends after " + std::to_string(stream.position()) + " of the " +
            std::to_string(stream.info().frames) + " frames it states (damaged?)";
    return false;
  }
  // One more read past the stated end: a file that understates its length
  // would otherwise be cut short without a word.
  if (stream.runsPastEnd()) {
    error = "it holds more sound than the " + std::to_string(stream.info().frames) +
            " frames it states (damaged?)";
    return false;
  }
  return true;
}

}  // namespace

std::optional<OggInfo> probeOgg(std::span<const std::uint8_t> bytes, std::string& error) {
  OggStream stream;
  if (!stream.open(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), error))
    return std::nullopt;
  return stream.info();
}

std::optional<WavData> decodeOgg(std::span<const std::uint8_t> bytes, std::string& error) {
  OggStream stream;
  if (!stream.open(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), error))
    return std::nullopt;
  const OggInfo info = stream.info();
  if (info.frames > kMaxWholeOggFrames) {
    error = "it is too long to be read whole (" + std::to_string(info.frames) + " frames)";
    return std::nullopt;
  }
  WavData out;
  out.sampleRate = info.sampleRate;
  out.samples.reserve(std::size_t(info.frames));
  const std::size_t channels = std::size_t(info.channels);
  bool ok = decodeAll(stream, error, [&](std::span<const float> block) {
    for (std::size_t f = 0; f < block.size(); f += channels) {
      float sum = 0;
      for (std::size_t c = 0; c < channels; ++c)
        sum += block[f + c];
      out.samples.push_back(sum / float(channels));
    }
  });
  if (!ok)
    return std::nullopt;
  return out;
}

bool checkOgg(std::span<const std::uint8_t> bytes, std::string& error) {
  OggStream stream;
  if (!stream.open(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), error))
    return false;
  return decodeAll(stream, error, [](std::span<const float>) {});
}

std::optional<OggInfo> probeOgg(const std::filesystem::path& file, std::string& error) {
  std::vector<std::uint8_t> bytes;
  if (!readWhole(file, bytes, error))
    return std::nullopt;
  return probeOgg(bytes, error);
}

std::optional<WavData> readOgg(const std::filesystem::path& file, std::string& error) {
  std::vector<std::uint8_t> bytes;
  if (!readWhole(file, bytes, error))
    return std::nullopt;
  return decodeOgg(bytes, error);
}

}  // namespace qv
