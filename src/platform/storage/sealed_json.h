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
#include <vector>

#include <nlohmann/json.hpp>

namespace qv {

// Floats stored as floats, so the text holds the shortest digits that read
// back to the very same value ("0.1", not "0.10000000149011612").
using Json = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t,
                                  std::uint64_t, float>;

constexpr int kStorageFormatVersion = 1;

std::uint64_t fnv1a64(std::string_view bytes);

// The whole file's text for `values` (an object).
std::string seal(std::string_view format, const Json& values);

// The values of a sealed file, or why it cannot be trusted.
struct Unsealed {
  std::optional<Json> values;
  std::string error;
};
Unsealed unseal(std::string_view format, std::string_view text);

// JSON has no NaN or infinity; they go in as the strings "nan", "inf", "-inf".
Json floatToJson(float f);
std::optional<float> floatFromJson(const Json& j);

// Only integers inside the 32-bit range.
std::optional<std::int32_t> int32FromJson(const Json& j);

// Keys and strings must be valid UTF-8 to be written as JSON text.
bool isValidUtf8(std::string_view s);

}  // namespace qv
