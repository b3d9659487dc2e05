// The key table (input/bindings.json, or the player's own) on arbitrary
// bytes: it is bound or refused with its faults named, never a crash.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/json_value.h"
#include "platform/input/detail/input_bindings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  qv::JsonValue table;
  qv::JsonParseError error;
  if (!qv::parseJson(text, table, error))
    return 0;
  qv::InputBindings bindings;
  std::vector<std::string> faults;
  bindings.read(table, "input/bindings.json", faults);
  // A second table over the first, as the player's goes over the content's.
  bindings.read(table, "the preference", faults);
  for (int key = 0; key < 512; ++key)
    bindings.forKey(SDL_Scancode(key));
  return 0;
}
