#pragma once
// The linter's look at the string tables (content/strings): every text the
// content shows has an entry in the default table, every other table has
// every key of the default one. Missing texts are warnings, not faults: a
// text without an entry still shows, in the default language.

#include <set>
#include <string>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/content_error.h"
#include "platform/core/game_object.h"
#include "platform/ui/strings.h"

namespace qv {

struct StringsReport {
  ContentErrors warnings;
  // Keys of the default table nothing in the content shows (code may).
  std::vector<std::string> unused;
  // By table code: the default table's keys it lacks, in order.
  std::vector<std::pair<std::string, std::vector<std::string>>> missing;
};

class StringsLint {
 public:
  // Faults in the tables themselves are errors.
  void load(const std::filesystem::path& contentDir, ContentErrors& errors);

  // The shown texts of the components under `root` and of an asset.
  void collect(const GameObject& root, const std::string& file);
  void collect(const Asset& asset, const std::string& file);

  StringsReport finish() const;
  const StringTables& tables() const { return tables_; }

 private:
  void note(std::string_view text, const std::string& file, const std::string& path,
            const std::string& field);
  bool known(std::string_view text) const;

  StringTables tables_;
  std::set<std::string> used_;
  ContentErrors warnings_;
};

// The fields whose text the player reads, by type: "Text.text" and the
// game's own (a task, a subtitle, a key's name in "需要…").
bool isShownText(std::string_view type, std::string_view field);

}  // namespace qv
