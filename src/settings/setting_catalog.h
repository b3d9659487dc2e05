#pragma once
// Every setting the settings page offers, by its preference key: what kind
// of value it holds, its range and default (the game's behaviour before the
// setting existed), and what applies it at once. The page's controls name a
// setting by its key, so adding one is a line here and a row in the panel.

#include <span>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/run.h"

namespace settings {

enum class SettingKind {
  Flag,      // 0 off, 1 on; a button flips it
  Range,     // a slider within [min, max]
  Percent,   // a range shown as a percentage (volumes, factors)
  Degrees,   // a range shown in whole degrees
  FrameCap,  // one of prefs::kFrameCaps; a button steps through them
  Language,  // a string-table code; a button steps through the tables
  Speakers,  // a speaker layout by its name; a button steps through them
  Quality,   // "画质": stored and confirmed through the front end's own actions
};

struct SettingInfo {
  std::string_view key;
  SettingKind kind;
  float fallback = 0;
  float min = 0;
  float max = 1;
  void (*apply)(qv::Run& run) = nullptr;
};

std::span<const SettingInfo> allSettings();
const SettingInfo* findSetting(std::string_view key);

// The stored value, kept in range (a fault reported once); a language's
// value is the index of its table.
float readSetting(qv::Run& run, const SettingInfo& s);
// Stores `value` (kept in range) and applies it.
void writeSetting(const qv::Component& c, const SettingInfo& s, float value);
// The next value a button gives: a flag flipped, the next cap or language.
void stepSetting(const qv::Component& c, const SettingInfo& s);
// What the page shows for the stored value: a string-table key ("开") or a
// number, so a Text showing it follows a language switch.
std::string settingLabel(qv::Run& run, const SettingInfo& s);

}  // namespace settings
