/*
 * Maps output modes to and from their stored names through one table, brings stored volume levels
 * into range and hands finished settings to the audio system.
 */
#include "platform/audio/audio_preferences.h"

#include <algorithm>

#include "platform/audio/audio_system.h"

namespace qv {
namespace {

constexpr std::pair<std::string_view, OutputMode> kModes[] = {
    {"auto", OutputMode::Auto}, {"mono", OutputMode::Mono},      {"stereo", OutputMode::Stereo},
    {"quad", OutputMode::Quad}, {"5.1", OutputMode::Surround51}, {"7.1", OutputMode::Surround71},
};

}  // namespace

float audioLevel(float stored, float fallback) {
  return stored == stored ? std::clamp(stored, 0.0f, 1.0f) : fallback;
}

std::optional<OutputMode> outputModeNamed(std::string_view name) {
  for (const auto& [n, mode] : kModes) {
    if (n == name)
      return mode;
  }
  return std::nullopt;
}

std::string_view outputModeName(OutputMode mode) {
  for (const auto& [n, m] : kModes) {
    if (m == mode)
      return n;
  }
  return "auto";
}

void applyAudioPreferences(AudioSystem& audio, const AudioPreferences& s) {
  audio.setVolumes(s.volumes);
  audio.setOutput(s.output);
}

}  // namespace qv
