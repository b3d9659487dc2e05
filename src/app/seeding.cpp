/*
 * Applies command-line seeds to stored data before a run uses it. A preference gets its type from
 * the known-key tables or, failing that, from how its value is written; one pass checks every seed
 * and a second writes them, both through the same typeOf and parsers. A save is read, checked for
 * size, decoded as a test, and only then handed to a DurableFile to replace the target. Both entry
 * points return false with a message that names the option.
 */
#include "app/seeding.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <span>
#include <string_view>

#include "common/keys.h"
#include "platform/audio/audio_preferences.h"
#include "platform/core/content_files.h"
#include "platform/storage/durable_file.h"
#include "platform/storage/save_format.h"
#include "platform/storage/save_store.h"

namespace qv {

namespace {

using PreferenceType = prefs::Type;

// The sound settings are the engine's keys, read as these types.
constexpr prefs::Typed kAudioPreferences[] = {
    {audio_keys::kHrtf, PreferenceType::Int},
    {audio_keys::kOutputMode, PreferenceType::String},
    {audio_keys::kMaster, PreferenceType::Float},
    {audio_keys::kMusic, PreferenceType::Float},
    {audio_keys::kEffects, PreferenceType::Float},
    {audio_keys::kFootsteps, PreferenceType::Float},
};

// The result points into the tables themselves, not into the local array of spans, so it outlives
// the call. For a key in both tables the type in prefs::kAll wins.
const prefs::Typed* known(std::string_view key) {
  const std::span<const prefs::Typed> tables[] = {prefs::kAll, kAudioPreferences};
  for (std::span<const prefs::Typed> table : tables) {
    for (const prefs::Typed& k : table) {
      if (k.name == key)
        return &k;
    }
  }
  return nullptr;
}

// The whole string must be one 32-bit integer: "12a" stops early, "+5" has a sign from_chars does
// not take, and 2147483648 is out of range.
bool toInt(const std::string& s, std::int32_t& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

// An overflowing value such as "1e99" parses to infinity, which isfinite turns down along with
// "nan" and "inf".
bool toFloat(const std::string& s, float& out) {
  char* end = nullptr;
  out = std::strtof(s.c_str(), &end);
  return !s.empty() && end == s.c_str() + s.size() && std::isfinite(out);
}

PreferenceType typeOf(const PreferenceSeed& seed) {
  if (const prefs::Typed* k = known(seed.key))
    return k->type;
  // Int is tried first because "1" would also pass as a float. So "1" is Int, "1.5" and
  // "3000000000" are Float, and "1.5x" is String.
  std::int32_t i = 0;
  float f = 0;
  if (toInt(seed.value, i))
    return PreferenceType::Int;
  if (toFloat(seed.value, f))
    return PreferenceType::Float;
  return PreferenceType::String;
}

}  // namespace

bool seedPreferences(Preferences& preferences, const std::vector<PreferenceSeed>& seeds,
                     std::string& error) {
  // Only keys from the tables can fail here, since the type of another key comes from a parse that
  // succeeded. The check has its own loop so that a bad last seed cannot leave the earlier ones
  // written.
  for (const PreferenceSeed& seed : seeds) {
    std::int32_t i = 0;
    float f = 0;
    PreferenceType type = typeOf(seed);
    if ((type == PreferenceType::Int && !toInt(seed.value, i)) ||
        (type == PreferenceType::Float && !toFloat(seed.value, f))) {
      error = "--pref " + seed.key + "=" + seed.value + ": the game reads " + seed.key + " as " +
              (type == PreferenceType::Int ? "a whole number" : "a number");
      return false;
    }
  }
  // The parse results can be ignored now: the first pass proved them. A key given twice is set
  // twice, in order.
  for (const PreferenceSeed& seed : seeds) {
    std::int32_t i = 0;
    float f = 0;
    switch (typeOf(seed)) {
      case PreferenceType::Int:
        toInt(seed.value, i);
        preferences.setInt(seed.key, i);
        break;
      case PreferenceType::Float:
        toFloat(seed.value, f);
        preferences.setFloat(seed.key, f);
        break;
      case PreferenceType::String:
        preferences.setString(seed.key, seed.value);
        break;
    }
  }
  return true;
}

bool seedSave(const std::filesystem::path& file, const UserFolders& folders, std::string& error) {
  std::string text;
  if (!readTextFile(file, text)) {
    error = "--save: cannot read " + file.string();
    return false;
  }
  // The store moves a larger file aside as damaged when the game starts.
  if (text.size() > kMaxStoredFileBytes) {
    error = "--save: " + file.string() + " holds " + std::to_string(text.size()) +
            " bytes; a save file holds at most " + std::to_string(kMaxStoredFileBytes) + " bytes";
    return false;
  }
  if (std::string why = decodeSave(text).error; !why.empty()) {
    error = "--save: " + file.string() + " is not a save file: " + why;
    return false;
  }
  std::filesystem::path target =
      folders.data / (std::string(SaveStore::kDefaultName) + std::string(SaveStore::kExtension));
  DurableFile save(std::make_shared<PosixFileOps>(), target, "save file",
                   [](std::string_view t) { return decodeSave(t).error; });
  std::string failure;
  // Messages are gathered at every log level and joined with "; ", but the returned code alone
  // decides the outcome, so those from a successful replace are dropped.
  std::error_code failed = save.replace(text, [&failure](LogLevel, std::string message) {
    failure += failure.empty() ? message : "; " + message;
  });
  if (failed)
    error = "--save: " + failure;
  return !failed;
}

}  // namespace qv
