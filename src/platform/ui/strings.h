#pragma once
// The game's texts by language. Each table is a file under content/strings,
// named after its language ("zh.json", the default, and "en.json"):
//   {"name": "中文", "strings": {"KEY": "TEXT", ...}}
// The key of a text is the default language's text as it stands in the
// scenes and the code, so content names its texts plainly and a text
// missing from every table still shows. A text composed with a value (a
// count, a name) is a key holding "{}" where the value goes.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/content_error.h"
#include "platform/core/system.h"

namespace qv {

class Run;

struct StringTable {
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::string code;  // the file name without ".json"
  std::string name;  // the language's own name, shown on the settings page
  std::unordered_map<std::string, std::string, Hash, std::equal_to<>> strings;
  // The JSON line of each key, for the linter.
  std::unordered_map<std::string, int, Hash, std::equal_to<>> lines;

  const std::string* find(std::string_view key) const;
};

class StringTables : public System {
 public:
  static constexpr std::string_view kDefault = "zh";
  static constexpr std::string_view kFolder = "strings";

  // Every table in `contentDir`/strings; a fault names its file and line and
  // leaves the rest of the table (and the other tables) in use.
  void load(const std::filesystem::path& contentDir, ContentErrors& errors);
  // A table read from `text`; false (reported) when it is not one.
  bool read(std::string code, std::string_view text, ContentErrors& errors);

  // False, and the language left as it was, without such a table.
  bool setLanguage(std::string_view code);
  const std::string& language() const { return language_; }
  // Changes with every switch, so a shown text knows to look again.
  std::uint32_t generation() const { return generation_; }

  // Default first, then by code.
  const std::vector<StringTable>& tables() const { return tables_; }
  const StringTable* table(std::string_view code) const;
  const StringTable* defaultTable() const { return table(kDefault); }

  // The current table's text, else the default table's, else the key.
  std::string_view lookup(std::string_view key) const;
  // lookup(key) with its first "{}" replaced by lookup(value).
  std::string format(std::string_view key, std::string_view value) const;
  // What a text set to `text` shows: its own entry, else the composed key
  // it matches (the one with the longest fixed part) with its value, else
  // the text itself.
  std::string show(std::string_view text) const;
  // The composed key `text` matches, with the value in it; false without.
  bool match(std::string_view text, std::string_view& key, std::string_view& value) const;

 private:
  void collectPatterns();

  std::vector<StringTable> tables_;
  std::vector<std::string> patterns_;  // the default table's keys with "{}"
  std::string language_{kDefault};
  const StringTable* current_ = nullptr;
  std::uint32_t generation_ = 0;
};

// The run's tables, added empty if it has none yet.
StringTables& installStrings(Run& run);
// The run's language's text for `key`; the key itself in a run without tables.
std::string_view localized(const Run& run, std::string_view key);
std::string localized(const Run& run, std::string_view key, std::string_view value);

}  // namespace qv
