/*
 * Holds the table of settings and the generic code that reads, writes, steps and labels any row of
 * it. A value travels as a float whatever its stored type, and the row's kind chooses the
 * conversion: a language or speaker layout is an index here but a name in the store. stepSetting
 * reads the current value, works out the next and passes it to writeSetting, which stores it and
 * then calls the row's apply function. Labels are built from readSetting too, so a button and its
 * text start from the same value.
 */
#include "settings/setting_catalog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/keys.h"
#include "common/stores.h"
#include "platform/audio/audio_preferences.h"
#include "platform/ui/strings.h"
#include "player/control_settings.h"
#include "settings/captions.h"
#include "settings/home_page.h"
#include "settings/quality_presets.h"
#include "settings/reduced_flashing.h"
#include "settings/run_settings.h"

namespace settings {

namespace {

using enum SettingKind;

// Takes the default and the range from the preference key itself, so the page and the other
// readers of that key share one set of bounds. Whole-number bounds widen to float here and are
// cast back to int where the setting is read or written.
template <class T>
constexpr SettingInfo from(prefs::Bounded<T> key, SettingKind kind, void (*apply)(qv::Run&)) {
  return {key.name, kind, float(key.fallback), float(key.min), float(key.max), apply};
}

// A gain from 0 to 1 with 1 as the default; 0.5 shows as 50%.
constexpr SettingInfo volume(std::string_view key) {
  return {key, Percent, 1, 0, 1, applyVolumes};
}

// For rows with nothing to push at the moment of change, because the value is looked up when it is
// next needed.
void noEffect(qv::Run&) {}

// Keys are looked up from the top, so a key listed twice would only ever find its first row. The
// language row's range of 0 to 0 is no limit: its index is bounded by the number of tables
// instead.
const SettingInfo kSettings[] = {
    // 画面 (picture); the quality takes effect from the next scene on
    {prefs::kQuality.name, Quality, 0, 0, 2, noEffect},
    from(prefs::kFrameCap, FrameCap, applyFramePace),
    from(prefs::kBatterySaver, Flag, applyFramePace),
    from(prefs::kTextScale, Percent, applyTextScale),
    from(prefs::kBrightness, Range, applyBrightness),
    from(prefs::kReducedFlashing, Flag, applyReducedFlashing),
    // 操作 (controls)
    from(prefs::kTouchSensitivity, Range, player::applyLookSettings),
    from(prefs::kMouseSensitivity, Range, player::applyLookSettings),
    from(prefs::kControllerSensitivity, Range, player::applyLookSettings),
    from(prefs::kInvertPitch, Flag, player::applyLookSettings),
    from(prefs::kInvertYaw, Flag, player::applyLookSettings),
    from(prefs::kStickDeadZone, Percent, player::applyTouchLayout),
    from(prefs::kStickSize, Percent, player::applyTouchLayout),
    from(prefs::kStickOpacity, Percent, player::applyTouchLayout),
    from(prefs::kStickFixed, Flag, player::applyTouchLayout),
    from(prefs::kLeftHanded, Flag, player::applyTouchLayout),
    from(prefs::kHaptics, Percent, applyHaptics),
    // Read by the run button at each press
    from(prefs::kRunHeld, Flag, noEffect),
    from(prefs::kShakeScale, Percent, player::applyLookSettings),
    from(prefs::kFieldOfView, Degrees, player::applyLookSettings),
    // 声音 (sound)
    volume(qv::audio_keys::kMaster),
    volume(qv::audio_keys::kMusic),
    volume(qv::audio_keys::kEffects),
    volume(qv::audio_keys::kFootsteps),
    // Headphone spatialisation and the speaker layout, on as before and the device's own.
    {qv::audio_keys::kHrtf, Flag, 1, 0, 1, applyVolumes},
    {qv::audio_keys::kOutputMode, Speakers, 0, 0, 5, applyVolumes},
    // 字幕 (captions): read as each captioned sound starts
    from(prefs::kCaptions, Flag, noEffect),
    from(prefs::kCaptionSize, Percent, applyCaptionLook),
    from(prefs::kCaptionBox, Flag, applyCaptionLook),
    // 语言 (language)
    {prefs::kLanguage.name, Language, 0, 0, 0, applyLanguage},
};

// The order a button steps through; the first is the default.
constexpr qv::OutputMode kLayouts[] = {qv::OutputMode::Auto,       qv::OutputMode::Stereo,
                                       qv::OutputMode::Mono,       qv::OutputMode::Quad,
                                       qv::OutputMode::Surround51, qv::OutputMode::Surround71};

// Turns the stored layout name into its index in kLayouts. An unknown name counts as Auto, and a
// mode absent from kLayouts gives index 6, which the remainder by 6 brings back to 0, Auto.
std::size_t layoutShown(qv::Run& run, const SettingInfo& s) {
  const std::string name = common::preference(run, prefs::Key<std::string_view>{s.key, "auto"});
  const auto mode = qv::outputModeNamed(name).value_or(qv::OutputMode::Auto);
  return std::size_t(std::find(std::begin(kLayouts), std::end(kLayouts), mode) -
                     std::begin(kLayouts)) %
         std::size(kLayouts);
}

// The kinds stored as int through the bounded key. Quality, Language and Speakers are whole too,
// but writeSetting deals with them before it asks.
bool isWhole(const SettingInfo& s) {
  return s.kind == Flag || s.kind == FrameCap;
}

// Any stored value but 0 and 2 counts as high; one outside 0 to 2 is damage, said once.
int qualityShown(qv::Run& run) {
  int q = common::preference(run, prefs::kQuality);
  if (q < kLowQuality || q > kHighestQuality)
    run.log().errorOnce("preference:" + std::string(prefs::kQuality.name),
                        "the preference \"" + std::string(prefs::kQuality.name) + "\" holds " +
                            std::to_string(q) + ", outside 0 to 2; it shows as high");
  return q == kLowQuality || q == kHighestQuality ? q : kHighQuality;
}

// The codes in table order, so an index here is also an index into tables(). The list is never
// empty: callers take size() - 1 and a remainder by size(), which would underflow or divide by
// zero.
std::vector<std::string> languageCodes(qv::Run& run) {
  std::vector<std::string> codes;
  if (const qv::StringTables* tables = run.system<qv::StringTables>()) {
    for (const qv::StringTable& t : tables->tables())
      codes.push_back(t.code);
  }
  if (codes.empty())
    codes.emplace_back(qv::StringTables::kDefault);
  return codes;
}

}  // namespace

std::span<const SettingInfo> allSettings() {
  return kSettings;
}

// The pointer leads into the static table, so it stays valid and must not be freed; an unknown key
// gives null.
const SettingInfo* findSetting(std::string_view key) {
  for (const SettingInfo& s : kSettings) {
    if (s.key == key)
      return &s;
  }
  return nullptr;
}

float readSetting(qv::Run& run, const SettingInfo& s) {
  switch (s.kind) {
    case FrameCap:
      return float(common::frameCap(run));
    case Language: {
      const std::vector<std::string> codes = languageCodes(run);
      const qv::StringTables* tables = run.system<qv::StringTables>();
      // The language in use rather than the stored one, so after a fallback to the default the
      // page shows what the player sees.
      const std::string current =
          tables ? tables->language() : std::string(qv::StringTables::kDefault);
      auto it = std::find(codes.begin(), codes.end(), current);
      return it == codes.end() ? 0 : float(it - codes.begin());
    }
    case Quality:
      return float(qualityShown(run));
    case Speakers:
      return float(layoutShown(run, s));
    case Flag:
      // Read as int because writeSetting stores a flag as int; the two must use the same key type.
      return float(common::preference(
          run, prefs::Bounded<int>{s.key, int(s.fallback), int(s.min), int(s.max)}));
    default:
      return common::preference(run, prefs::Bounded<float>{s.key, s.fallback, s.min, s.max});
  }
}

void writeSetting(const qv::Component& c, const SettingInfo& s, float value) {
  qv::Run& run = c.run();
  if (s.kind == Quality) {
    // Not clamped: whatever rounds to neither the lowest nor the highest quality goes to high.
    const int q = int(std::lround(value));
    if (q == kLowQuality)
      主页::切换低画质(run);
    else if (q == kHighestQuality)
      主页::切换最高画质(run);
    else
      主页::切换高画质(run);
  } else if (s.kind == Language) {
    const std::vector<std::string> codes = languageCodes(run);
    // Raised to 0 before the cast, as converting a negative float to an unsigned type is
    // undefined. With three tables, -1 gives 0 and 7 gives 2.
    const std::size_t i = std::min(std::size_t(std::max(value, 0.0f)), codes.size() - 1);
    // The code is stored, not the index, so adding or reordering tables does not change the
    // player's choice.
    common::setPreference(c, prefs::kLanguage, codes[i]);
  } else if (s.kind == Speakers) {
    const std::size_t i = std::min(std::size_t(std::max(value, 0.0f)), std::size(kLayouts) - 1);
    common::setPreference(c, prefs::Key<std::string_view>{s.key, "auto"},
                          qv::outputModeName(kLayouts[i]));
  } else if (isWhole(s)) {
    // Rounded rather than cut, so a slider's 59.6 is stored as 60.
    common::setPreference(c, prefs::Bounded<int>{s.key, int(s.fallback), int(s.min), int(s.max)},
                          int(std::lround(value)));
  } else {
    common::setPreference(c, prefs::Bounded<float>{s.key, s.fallback, s.min, s.max}, value);
  }
  // Must come after the store: the apply functions take no value and read the preference back, so
  // an earlier call would apply the old one.
  if (s.apply)
    s.apply(run);
}

void stepSetting(const qv::Component& c, const SettingInfo& s) {
  qv::Run& run = c.run();
  const float now = readSetting(run, s);
  switch (s.kind) {
    case Flag:
      writeSetting(c, s, now == 0 ? 1 : 0);
      return;
    case FrameCap: {
      const auto caps = std::span(prefs::kFrameCaps);
      auto it = std::find(caps.begin(), caps.end(), int(now));
      // A cap that is not in the list starts again at the first; the last one wraps round to it.
      const std::size_t next =
          it == caps.end() ? 0 : std::size_t(it - caps.begin() + 1) % caps.size();
      writeSetting(c, s, float(caps[next]));
      return;
    }
    case Language:
      writeSetting(c, s, float((std::size_t(now) + 1) % languageCodes(run).size()));
      return;
    case Quality:
      writeSetting(c, s, float((int(now) + 1) % 3));
      return;
    case Speakers:
      writeSetting(c, s, float((std::size_t(now) + 1) % std::size(kLayouts)));
      return;
    default: {
      // A button on a range steps a tenth of it and wraps round.
      const float step = (s.max - s.min) / 10;
      // The half step of slack absorbs rounding, so the maximum is reached before wrapping. On 0
      // to 1 the step is 0.1: from 0.9 it gives 1, from 0.93 it is held at 1, and from 1 the sum
      // 1.1 passes 1.05 and returns to 0.
      writeSetting(c, s, now + step > s.max + step / 2 ? s.min : std::min(now + step, s.max));
      return;
    }
  }
}

std::string settingLabel(qv::Run& run, const SettingInfo& s) {
  const float value = readSetting(run, s);
  char number[32];
  switch (s.kind) {
    case Flag:
      return value != 0 ? "开" : "关";
    case FrameCap:
      if (value == 0)
        return "不限";
      std::snprintf(number, sizeof number, "%d", int(value));
      return number;
    case Language: {
      const qv::StringTables* tables = run.system<qv::StringTables>();
      if (!tables || tables->tables().empty())
        return std::string(qv::StringTables::kDefault);
      // In bounds because the tables are not empty here and readSetting gives 0 for a language it
      // cannot find.
      return tables->tables()[std::size_t(value)].name;
    }
    case Quality:
      return value == kLowQuality ? "低" : value == kHighestQuality ? "最高" : "高";
    case Speakers: {
      // Must keep the order and length of kLayouts, since the value is an index into that list.
      constexpr const char* kShown[] = {"自动", "立体声", "单声道", "四声道", "5.1", "7.1"};
      return kShown[std::size_t(value) % std::size(kShown)];
    }
    case Percent:
      // Rounded, since a plain cast would show 0.296 as 29% instead of 30%.
      std::snprintf(number, sizeof number, "%d%%", int(std::lround(value * 100)));
      return number;
    case Range:
      std::snprintf(number, sizeof number, "%.2f", double(value));
      return number;
    case Degrees:
      std::snprintf(number, sizeof number, "%d°", int(std::lround(value)));
      return number;
  }
  // Every kind returns above; this serves only a value outside the enum.
  return {};
}

}  // namespace settings
