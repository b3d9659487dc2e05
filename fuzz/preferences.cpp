// The preferences file parser on arbitrary bytes: it never crashes, and whatever it
// accepts writes back to a file it reads the same way. Inputs that are JSON
// are also sealed afresh, so the value readers behind the checksum get
// fuzzed too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/storage/preferences_format.h"
#include "platform/storage/sealed_json.h"

namespace {
void checkRoundTrip(std::string_view text) {
  qv::DecodedPreferences decoded = qv::decodePreferences(text);
  if (!decoded.values)
    return;
  const std::string once = qv::encodePreferences(*decoded.values);
  qv::DecodedPreferences again = qv::decodePreferences(once);
  if (!again.values || qv::encodePreferences(*again.values) != once)
    std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  checkRoundTrip(text);
  qv::Json values = qv::Json::parse(text, nullptr, false);
  if (values.is_object())
    checkRoundTrip(qv::seal(qv::kPreferencesFormat, values));
  return 0;
}
