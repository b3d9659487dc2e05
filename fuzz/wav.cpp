// The WAV reader on arbitrary bytes: it reads a clip or refuses, never
// reads past the end, and a clip it reads has finite samples in [-1, 1].
#include <cmath>
#include <cstdlib>

#include "platform/audio/wav.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  auto wav = qv::readWav({data, size}, error);
  if (!wav)
    return 0;
  if (wav->sampleRate <= 0)
    std::abort();
  for (float s : wav->samples) {
    if (!(s >= -1.0f && s <= 1.0f))
      std::abort();
  }
  return 0;
}
