#pragma once
// The player's sound settings, kept in the preferences store: HRTF, the
// speaker layout and the four volume groups. The settings panel writes the
// keys and applies them with
//   applyAudioPreferences(audio, readAudioPreferences(preferences));
// the game does the same once at start.

#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/audio/audio_backend.h"

namespace qv {

class AudioSystem;

namespace audio_keys {
inline constexpr std::string_view kHrtf = "audio.hrtf";              // int: 1 on, 0 off
inline constexpr std::string_view kOutputMode = "audio.outputMode";  // string, see below
inline constexpr std::string_view kMaster = "audio.volume.master";   // float in [0, 1]
inline constexpr std::string_view kMusic = "audio.volume.music";
inline constexpr std::string_view kEffects = "audio.volume.effects";
inline constexpr std::string_view kFootsteps = "audio.volume.footsteps";
}  // namespace audio_keys

// "auto" (the device's own layout), "mono", "stereo", "quad", "5.1", "7.1".
std::optional<OutputMode> outputModeNamed(std::string_view name);
std::string_view outputModeName(OutputMode mode);

struct AudioPreferences {
  OutputSettings output;  // HRTF on, layout auto
  GroupVolumes volumes;   // all at 1
};

// Absent keys read as the defaults above; a value out of range is kept in
// range. `Store` is the preferences store (getInt, getFloat, getString and
// the setters), taken as a template so the audio layer needs no storage.
template <class Store>
AudioPreferences readAudioPreferences(const Store& prefs);
template <class Store>
void writeAudioPreferences(Store& prefs, const AudioPreferences& settings);

void applyAudioPreferences(AudioSystem& audio, const AudioPreferences& settings);

// ------------------------------------------------ implementation

float audioLevel(float stored, float fallback);

template <class Store>
AudioPreferences readAudioPreferences(const Store& prefs) {
  const AudioPreferences d;
  AudioPreferences s;
  s.output.hrtf = prefs.getInt(audio_keys::kHrtf, d.output.hrtf ? 1 : 0) != 0;
  s.output.mode =
      outputModeNamed(prefs.getString(audio_keys::kOutputMode, outputModeName(d.output.mode)))
          .value_or(d.output.mode);
  s.volumes.master = audioLevel(prefs.getFloat(audio_keys::kMaster, d.volumes.master), 1);
  auto group = [&](std::string_view key, VolumeGroup g) {
    auto i = std::size_t(g);
    s.volumes.group[i] = audioLevel(prefs.getFloat(key, d.volumes.group[i]), 1);
  };
  group(audio_keys::kMusic, VolumeGroup::Music);
  group(audio_keys::kEffects, VolumeGroup::Effects);
  group(audio_keys::kFootsteps, VolumeGroup::Footsteps);
  return s;
}

template <class Store>
void writeAudioPreferences(Store& prefs, const AudioPreferences& s) {
  prefs.setInt(audio_keys::kHrtf, s.output.hrtf ? 1 : 0);
  prefs.setString(audio_keys::kOutputMode, outputModeName(s.output.mode));
  prefs.setFloat(audio_keys::kMaster, s.volumes.master);
  prefs.setFloat(audio_keys::kMusic, s.volumes.group[std::size_t(VolumeGroup::Music)]);
  prefs.setFloat(audio_keys::kEffects, s.volumes.group[std::size_t(VolumeGroup::Effects)]);
  prefs.setFloat(audio_keys::kFootsteps, s.volumes.group[std::size_t(VolumeGroup::Footsteps)]);
}

}  // namespace qv
