#pragma once
// The values of the save file and their text form.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/math.h"

namespace qv {

// A transform's local placement, kept exactly: the rotation is stored as its
// quaternion, not as Euler angles that would not read back bit for bit.
struct TransformRecord {
  Vec3 localPosition{};
  Quat localRotation{};
  Vec3 localScale = Vec3::one();
  friend bool operator==(const TransformRecord&, const TransformRecord&) = default;
};

using SaveValue = std::variant<std::int32_t, std::vector<std::int32_t>, std::vector<bool>,
                               TransformRecord, std::vector<TransformRecord>>;
using SaveValues = std::map<std::string, SaveValue, std::less<>>;

inline constexpr std::string_view kSaveFormat = "quorvale-save";

// Keys must be valid UTF-8 (checked by the store before they get here).
std::string encodeSave(const SaveValues& values);

struct DecodedSave {
  std::optional<SaveValues> values;
  std::string error;  // names the key at fault
};
DecodedSave decodeSave(std::string_view text);

}  // namespace qv
