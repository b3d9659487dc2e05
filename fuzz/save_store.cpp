// The save file parser on arbitrary bytes.
#include "platform/storage/save_format.h"
#include "sealed_round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzzSealedFile(qv::kSaveFormat, data, size, qv::decodeSave, qv::encodeSave);
}
