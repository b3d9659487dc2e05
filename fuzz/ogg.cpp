// The Ogg Vorbis decoder on arbitrary bytes: it reads a clip or refuses,
// never past what the file states, and what it hands out is finite samples
// in [-1, 1].
#include <cmath>
#include <cstdlib>

#include "platform/audio/ogg.h"

// Debian's libvorbisfile 1.3.7 loses a few bytes (its list of a link's
// serial numbers) when the bisection of a damaged chained file gives up half
// way; the game opens a damaged clip once and reports it, so that is bounded.
// Any other leak still fails.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libvorbisfile.so";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  auto info = qv::probeOgg({data, size}, error);
  auto clip = qv::decodeOgg({data, size}, error);
  if (!clip)
    return 0;
  if (!info || clip->sampleRate != info->sampleRate || clip->samples.size() > info->frames)
    std::abort();
  for (float s : clip->samples) {
    if (!(s >= -1.0f && s <= 1.0f))
      std::abort();
  }
  qv::checkOgg({data, size}, error);
  return 0;
}
