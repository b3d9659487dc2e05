// The preferences file parser on arbitrary bytes.
#include "platform/storage/preferences_format.h"
#include "sealed_round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzzSealedFile(qv::kPreferencesFormat, data, size, qv::decodePreferences,
                        qv::encodePreferences);
}
