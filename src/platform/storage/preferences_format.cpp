/*
 * Converts the preference map to sealed text and back. Each value is an object with a single
 * member whose key is the type's tag, so the int 5 is read from {"int": 5}. The sealing helpers
 * take the two converters here and deal with the text as a whole.
 */
#include "platform/storage/preferences_format.h"

#include "platform/storage/detail/sealed_json.h"

namespace qv {

namespace {
// Used for both writing and reading: changing a tag makes values in existing files unreadable.
constexpr const char* kInt = "int";
constexpr const char* kFloat = "float";
constexpr const char* kString = "string";

struct ValueToJson {
  Json operator()(std::int32_t i) const { return tagged(kInt, i); }
  Json operator()(float f) const { return tagged(kFloat, floatToJson(f)); }
  Json operator()(const std::string& s) const { return tagged(kString, s); }
};

std::optional<PreferenceValue> valueFromJson(const Json& j) {
  // Exactly one member, so the tag is unambiguous and begin() is valid.
  if (!j.is_object() || j.size() != 1)
    return std::nullopt;
  const std::string& tag = j.begin().key();
  const Json& v = j.begin().value();
  if (tag == kInt)
    return int32FromJson(v);
  if (tag == kFloat) {
    auto f = floatFromJson(v);
    if (!f)
      return std::nullopt;
    return *f;
  }
  if (tag == kString) {
    if (!v.is_string())
      return std::nullopt;
    return v.get<std::string>();
  }
  return std::nullopt;
}
}  // namespace

std::string encodePreferences(const PreferenceValues& values) {
  return sealValues(kPreferencesFormat, values, ValueToJson{});
}

DecodedPreferences decodePreferences(std::string_view text) {
  DecodedPreferences decoded;
  decoded.values =
      unsealValues<PreferenceValues>(kPreferencesFormat, text, valueFromJson, decoded.error);
  return decoded;
}

}  // namespace qv
