// The string-table reader on arbitrary bytes: a table is read or refused
// with its faults named, and every key it keeps looks itself up.
#include <cstdlib>
#include <string_view>

#include "platform/ui/strings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qv::StringTables tables;
  qv::ContentErrors errors;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!tables.read(std::string(qv::StringTables::kDefault), text, errors)) {
    if (errors.empty())
      std::abort();
    return 0;
  }
  const qv::StringTable* table = tables.defaultTable();
  if (!table)
    std::abort();
  tables.setLanguage(qv::StringTables::kDefault);
  for (const auto& [key, shown] : table->strings) {
    if (tables.lookup(key) != shown)
      std::abort();
    tables.show(key + "x");
  }
  return 0;
}
