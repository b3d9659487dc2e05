#pragma once
// The envelope shared by the save file and the preferences file: readable
// JSON with a format name, a version and a checksum over the canonical form
// of its values, so a player can look inside and a damaged file is told
// apart from a good one.
//
// {"format": NAME, "version": 1, "checksum": "fnv1a64:<16 hex digits>",
//  "values": {KEY: {TYPE: VALUE}, ...}}

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace qv {

// Floats stored as floats, so the text holds the shortest digits that read
// back to the very same value ("0.1", not "0.10000000149011612").
using Json = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t,
                                  std::uint64_t, float>;

constexpr int kStorageFormatVersion = 1;
// The files nest a handful of levels; a deeper one is damaged or hostile.
constexpr int kMaxStoredDepth = 32;

std::uint64_t fnv1a64(std::string_view bytes);

// The whole file's text for `values` (an object).
std::string seal(std::string_view format, const Json& values);

// The values of a sealed file, or why it cannot be trusted.
struct Unsealed {
  std::optional<Json> values;
  std::string error;
};
Unsealed unseal(std::string_view format, std::string_view text);

// A map of typed values as one sealed file: `toJson` tags a value with its
// type, `fromJson` reads one back or gives nullopt for an unknown one.
template <class Values, class ToJson>
std::string sealValues(std::string_view format, const Values& values, ToJson toJson) {
  Json object = Json::object();
  for (const auto& [key, value] : values)
    object[key] = std::visit(toJson, value);
  return seal(format, object);
}

template <class Values, class FromJson>
std::optional<Values> unsealValues(std::string_view format, std::string_view text,
                                   FromJson fromJson, std::string& error) {
  Unsealed file = unseal(format, text);
  if (!file.values) {
    error = std::move(file.error);
    return std::nullopt;
  }
  Values values;
  for (const auto& [key, j] : file.values->items()) {
    auto v = fromJson(j);
    if (!v) {
      error = "key \"" + key + "\" holds no value of a known type";
      return std::nullopt;
    }
    values.emplace(key, std::move(*v));
  }
  return values;
}

// {tag: value}: how both files say what type a value is.
Json tagged(const char* tag, Json value);

// JSON has no NaN or infinity; they go in as the strings "nan", "inf", "-inf".
Json floatToJson(float f);
std::optional<float> floatFromJson(const Json& j);

// Only integers inside the 32-bit range.
std::optional<std::int32_t> int32FromJson(const Json& j);

// Keys and strings must be valid UTF-8 to be written as JSON text.
bool isValidUtf8(std::string_view s);

}  // namespace qv
