#pragma once
// The values of the preferences file and their text form.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace qv {

using PreferenceValue = std::variant<std::int32_t, float, std::string>;
using PreferenceValues = std::map<std::string, PreferenceValue, std::less<>>;

inline constexpr std::string_view kPreferencesFormat = "quorvale-preferences";

// Keys and strings must be valid UTF-8 (checked by the store).
std::string encodePreferences(const PreferenceValues& values);

struct DecodedPreferences {
  std::optional<PreferenceValues> values;
  std::string error;  // names the key at fault
};
DecodedPreferences decodePreferences(std::string_view text);

}  // namespace qv
