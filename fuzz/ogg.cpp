// The Ogg Vorbis decoder on arbitrary bytes: it reads a clip or refuses,
// never past what the file states, and what it hands out is finite samples
// in [-1, 1].
#include <cmath>
#include <cstdlib>

#include "platform/audio/ogg.h"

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
