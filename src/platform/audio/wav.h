#pragma once
// RIFF/WAVE reading: PCM of 8, 16, 24 or 32 bits and 32-bit float, any
// channel count, mixed down to mono floats in [-1, 1].

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qv {

struct WavData {
  int sampleRate = 0;
  std::vector<float> samples;
};

// Null with `error` set when the bytes are not a WAV file we can play.
std::optional<WavData> readWav(std::span<const std::uint8_t> bytes, std::string& error);

}  // namespace qv
