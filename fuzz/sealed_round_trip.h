#pragma once
// What both storage fuzzers check: a parser never crashes on arbitrary
// bytes, and whatever it accepts writes back to a file it reads the same
// way. Inputs that are JSON are also sealed afresh, so the value readers
// behind the checksum get fuzzed too.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/core/json_depth.h"
#include "platform/storage/detail/sealed_json.h"

template <class Decode, class Encode>
void checkRoundTrip(std::string_view text, Decode decode, Encode encode) {
  auto decoded = decode(text);
  if (!decoded.values)
    return;
  const std::string once = encode(*decoded.values);
  auto again = decode(once);
  if (!again.values || encode(*again.values) != once)
    std::abort();
}

template <class Decode, class Encode>
int fuzzSealedFile(std::string_view format, const std::uint8_t* data, std::size_t size,
                   Decode decode, Encode encode) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  checkRoundTrip(text, decode, encode);
  // Sealing dumps recursively: only what a reader would accept is sealed afresh.
  if (!qv::jsonDepthWithin(text, qv::kMaxStoredDepth))
    return 0;
  qv::Json values = qv::Json::parse(text, nullptr, false);
  if (values.is_object())
    checkRoundTrip(qv::seal(format, values), decode, encode);
  return 0;
}
