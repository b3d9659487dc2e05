/*
 * Wraps a JSON object of values in a named, versioned envelope and opens it again, giving either
 * the values or a reason for refusing them. seal and unseal both get the checksum from the same
 * compact dump of the values, so what was written and what was parsed back must dump to the same
 * text. The remaining helpers convert single values on the way in and out, and turn down what does
 * not fit instead of altering it.
 */
#include "platform/storage/detail/sealed_json.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/core/json_depth.h"

namespace qv {

namespace {
constexpr std::string_view kChecksumPrefix = "fnv1a64:";

std::string checksumText(const Json& values) {
  // Sixteen hex digits and the terminating null; the zero padding keeps the text at a fixed
  // length.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx",
                static_cast<unsigned long long>(fnv1a64(values.dump())));
  return std::string(kChecksumPrefix) + hex;
}
}  // namespace

std::uint64_t fnv1a64(std::string_view bytes) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  // Unsigned, so a byte of 0x80 or more is not sign-extended into the upper bits of the hash.
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

std::string seal(std::string_view format, const Json& values) {
  Json file = Json::object();
  file["format"] = std::string(format);
  file["version"] = kStorageFormatVersion;
  file["checksum"] = checksumText(values);
  file["values"] = values;
  return file.dump(2) + "\n";
}

Unsealed unseal(std::string_view format, std::string_view text) {
  if (text.empty())
    return {std::nullopt, "empty file"};
  // The checksum is taken over a recursive dump: depth is checked before parsing.
  if (!jsonDepthWithin(text, kMaxStoredDepth))
    return {std::nullopt, "nested deeper than " + std::to_string(kMaxStoredDepth) + " levels"};
  // With exceptions off, a syntax error comes back as a discarded value, tested next.
  Json file = Json::parse(text, nullptr, false);
  if (file.is_discarded())
    return {std::nullopt, "not valid JSON (truncated or damaged)"};
  if (!file.is_object())
    return {std::nullopt, "not a JSON object"};
  auto f = file.find("format");
  if (f == file.end() || !f->is_string() || f->get_ref<const std::string&>() != format)
    return {std::nullopt, "not a " + std::string(format) + " file"};
  auto v = file.find("version");
  if (v == file.end() || !v->is_number_integer() || v->get<std::int64_t>() != kStorageFormatVersion)
    return {std::nullopt, "unsupported version (this game reads version " +
                              std::to_string(kStorageFormatVersion) + ")"};
  auto values = file.find("values");
  if (values == file.end() || !values->is_object())
    return {std::nullopt, "no values"};
  // Recomputed from the parsed values, so changed indentation still passes while a changed value
  // does not.
  auto sum = file.find("checksum");
  if (sum == file.end() || !sum->is_string() ||
      sum->get_ref<const std::string&>() != checksumText(*values))
    return {std::nullopt, "checksum mismatch"};
  return {std::move(*values), {}};
}

Json tagged(const char* tag, Json value) {
  Json j = Json::object();
  j[tag] = std::move(value);
  return j;
}

// The library dumps a non-finite number as null, which floatFromJson would refuse, hence the
// strings.
Json floatToJson(float f) {
  if (std::isnan(f))
    return "nan";
  if (std::isinf(f))
    return f > 0 ? "inf" : "-inf";
  return f;
}

std::optional<float> floatFromJson(const Json& j) {
  if (j.is_number())
    return j.get<float>();
  if (!j.is_string())
    return std::nullopt;
  const auto& s = j.get_ref<const std::string&>();
  if (s == "nan")
    return std::numeric_limits<float>::quiet_NaN();
  if (s == "inf")
    return std::numeric_limits<float>::infinity();
  if (s == "-inf")
    return -std::numeric_limits<float>::infinity();
  return std::nullopt;
}

std::optional<std::int32_t> int32FromJson(const Json& j) {
  // Tested first because is_number_integer also accepts unsigned values: 18446744073709551615 read
  // as int64 would turn into -1 and pass the range check.
  if (j.is_number_unsigned()) {
    auto u = j.get<std::uint64_t>();
    if (u > std::uint64_t(std::numeric_limits<std::int32_t>::max()))
      return std::nullopt;
    return std::int32_t(u);
  }
  if (!j.is_number_integer())
    return std::nullopt;
  auto i = j.get<std::int64_t>();
  if (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return std::int32_t(i);
}

bool isValidUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int extra;
    std::uint32_t cp;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    // The last continuation byte sits at i + extra: a lone C3 at the end gives 0 + 1 >= 1 and is
    // refused before the read.
    if (i + std::size_t(extra) >= s.size())
      return false;
    for (int k = 1; k <= extra; ++k) {
      unsigned char d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80)
        return false;
      // Each continuation byte adds six bits: C3 A9 gives 0x03, then 0xE9.
      cp = (cp << 6) | (d & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
    static constexpr std::uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    // For example, C0 80 decodes to 0, below the two-byte minimum 0x80.
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += std::size_t(extra) + 1;
  }
  return true;
}

}  // namespace qv
