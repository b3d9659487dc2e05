#pragma once
// The player's sound settings, kept in the preferences store: HRTF, the
// speaker layout and the four volume groups. The settings panel writes the
// keys and calls applyAudioPreferences; the game applies them once at start.

#include <optional>
#include <string_view>

#include "platform/audio/audio_backend.h"

namespace qv {

class AudioSystem;
class Preferences;
class Run;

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

// Absent keys read as the defaults above; a value out of range is kept in range.
AudioPreferences readAudioPreferences(const Preferences& prefs);
void writeAudioPreferences(Preferences& prefs, const AudioPreferences& settings);
void applyAudioPreferences(AudioSystem& audio, const AudioPreferences& settings);
// Reads the run's preferences store (defaults without one) into its audio system.
void applyAudioPreferences(Run& run);

}  // namespace qv
