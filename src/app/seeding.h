#pragma once
// Seeding a run from the command line: preferences (`--pref KEY=VALUE`) and
// a save file (`--save FILE`), so a tester starts where a player would be.

#include <filesystem>
#include <string>
#include <vector>

#include "app/runner_options.h"
#include "platform/storage/preferences.h"
#include "platform/storage/user_folders.h"

namespace qv {

// Writes each value under its key. Every key of the game (prefs::kAll) and
// of the sound settings takes the type the game reads it as (a float
// "文字大小" stays a float when written `1`); another key is an int, a float or a string by how its
// value is written. False with `error` when a game key's value does not fit its type; nothing is
// written then.
bool seedPreferences(Preferences& preferences, const std::vector<PreferenceSeed>& seeds,
                     std::string& error);

// Copies `file` in as the save the run will read, atomically, keeping the
// save it replaces as the backup. False with `error` when the file cannot be
// read, is not a save file, or cannot be written.
bool seedSave(const std::filesystem::path& file, const UserFolders& folders, std::string& error);

}  // namespace qv
