/*
 * Takes audio settings through a whole round: values put in the preferences store are read as one
 * AudioPreferences, applied to the audio system and checked there on its output and volumes. Audio
 * and storage are both installed on the same run, and one store serves all the steps, so each step
 * starts from what the earlier ones left in it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/audio/audio_preferences.h"
#include "platform/audio/audio_system.h"
#include "platform/core/run.h"
#include "platform/storage/preferences.h"
#include "platform/storage/storage.h"
#include "platform/storage/user_folders.h"
#include "temp_folder.h"

namespace qv {
namespace {

// What the settings panel stores is what the audio system gets, kept in range.
TEST(AudioPreferencesTest, StoredSettingsReachTheAudioSystem) {
  namespace fs = std::filesystem;
  // Before the run: removed once its storage writer has ended.
  const testfs::TempFolder dir{"audio_prefs"};
  qv::Run run{Registry{}, RunOptions{.echoLog = false}};
  AudioSystem& audio = installAudio(run);
  Storage storage = installStorage(run, UserFolders::inOne(dir),
                                   StorageOptions{.fileOps = nullptr, .logFile = false});
  Preferences& prefs = storage.preferences;

  applyAudioPreferences(audio, readAudioPreferences(prefs));
  EXPECT_TRUE(audio.output().hrtf) << "nothing stored: the defaults";
  EXPECT_EQ(audio.output().mode, OutputMode::Auto);
  EXPECT_EQ(audio.volumes().master, 1);

  prefs.setInt(audio_keys::kHrtf, 0);
  prefs.setString(audio_keys::kOutputMode, "5.1");
  prefs.setFloat(audio_keys::kMaster, 0.5f);
  // Music and footsteps are given out of range: 3 has to arrive as 1 and -1 as 0.
  prefs.setFloat(audio_keys::kMusic, 3);
  prefs.setFloat(audio_keys::kFootsteps, -1);
  applyAudioPreferences(audio, readAudioPreferences(prefs));
  EXPECT_FALSE(audio.output().hrtf);
  EXPECT_EQ(audio.output().mode, OutputMode::Surround51);
  EXPECT_EQ(audio.volumes().master, 0.5f);
  EXPECT_EQ(audio.volumes().group[std::size_t(VolumeGroup::Music)], 1);
  // Effects was not stored, so it keeps its default of 1 while its neighbours change.
  EXPECT_EQ(audio.volumes().group[std::size_t(VolumeGroup::Effects)], 1);
  EXPECT_EQ(audio.volumes().group[std::size_t(VolumeGroup::Footsteps)], 0);

  prefs.setString(audio_keys::kOutputMode, "loud");
  applyAudioPreferences(audio, readAudioPreferences(prefs));
  EXPECT_EQ(audio.output().mode, OutputMode::Auto) << "an unknown layout reads as auto";

  AudioPreferences chosen;
  chosen.output = {.hrtf = false, .mode = OutputMode::Mono};
  chosen.volumes.group[std::size_t(VolumeGroup::Effects)] = 0.25f;
  writeAudioPreferences(prefs, chosen);
  AudioPreferences back = readAudioPreferences(prefs);
  EXPECT_EQ(back.output.mode, OutputMode::Mono);
  EXPECT_FALSE(back.output.hrtf);
  // The store held footsteps at -1 before the write, so comparing the whole group also shows that
  // groups other than Effects are written.
  EXPECT_EQ(back.volumes.group, chosen.volumes.group);
  prefs.flush();
}

}  // namespace
}  // namespace qv
