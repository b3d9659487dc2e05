#include "platform/audio/audio_preferences.h"

#include <algorithm>
#include <string>

#include "platform/audio/audio_system.h"
#include "platform/core/run.h"
#include "platform/storage/preferences.h"

namespace qv {
namespace {

constexpr std::pair<std::string_view, OutputMode> kModes[] = {
    {"auto", OutputMode::Auto}, {"mono", OutputMode::Mono},      {"stereo", OutputMode::Stereo},
    {"quad", OutputMode::Quad}, {"5.1", OutputMode::Surround51}, {"7.1", OutputMode::Surround71},
};

float level(float v, float fallback) {
  return v == v ? std::clamp(v, 0.0f, 1.0f) : fallback;
}

}  // namespace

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

AudioPreferences readAudioPreferences(const Preferences& prefs) {
  AudioPreferences d;
  AudioPreferences s;
  s.output.hrtf = prefs.getInt(audio_keys::kHrtf, d.output.hrtf ? 1 : 0) != 0;
  std::string mode = prefs.getString(audio_keys::kOutputMode, outputModeName(d.output.mode));
  s.output.mode = outputModeNamed(mode).value_or(d.output.mode);
  s.volumes.master = level(prefs.getFloat(audio_keys::kMaster, d.volumes.master), 1);
  auto group = [&](std::string_view key, VolumeGroup g) {
    std::size_t i = std::size_t(g);
    s.volumes.group[i] = level(prefs.getFloat(key, d.volumes.group[i]), 1);
  };
  group(audio_keys::kMusic, VolumeGroup::Music);
  group(audio_keys::kEffects, VolumeGroup::Effects);
  group(audio_keys::kFootsteps, VolumeGroup::Footsteps);
  return s;
}

void writeAudioPreferences(Preferences& prefs, const AudioPreferences& s) {
  prefs.setInt(audio_keys::kHrtf, s.output.hrtf ? 1 : 0);
  prefs.setString(audio_keys::kOutputMode, outputModeName(s.output.mode));
  prefs.setFloat(audio_keys::kMaster, s.volumes.master);
  prefs.setFloat(audio_keys::kMusic, s.volumes.group[std::size_t(VolumeGroup::Music)]);
  prefs.setFloat(audio_keys::kEffects, s.volumes.group[std::size_t(VolumeGroup::Effects)]);
  prefs.setFloat(audio_keys::kFootsteps, s.volumes.group[std::size_t(VolumeGroup::Footsteps)]);
}

void applyAudioPreferences(AudioSystem& audio, const AudioPreferences& s) {
  audio.setVolumes(s.volumes);
  audio.setOutput(s.output);
}

void applyAudioPreferences(Run& run) {
  AudioSystem* audio = run.system<AudioSystem>();
  if (!audio)
    return;
  const Preferences* prefs = run.system<Preferences>();
  applyAudioPreferences(*audio, prefs ? readAudioPreferences(*prefs) : AudioPreferences{});
}

}  // namespace qv
