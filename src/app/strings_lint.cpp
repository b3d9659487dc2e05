/*
 * Compares the texts found in the content with the string tables, in both directions. Tables are
 * loaded first, then each object tree and asset is collected, and finish() reports at the end.
 * Collecting fills `used_` and `warnings_` through note(), so finish() can tell which default keys
 * were never met only once all content has been through. It is const and builds a new report at
 * each call.
 */
#include "app/strings_lint.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/core/registry.h"

namespace qv {

namespace {

// Pairs of type name and field name. A field left out here is not checked, and a key shown only
// through it is reported as unused.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kShownTexts = {{
    {"Text", "text"},
    {"区域保存", "保存提示"},
    {"门触发器需要的钥匙", "钥匙名字"},
    {"任务系统", "任务内容"},
    {"区域字幕", "字幕内容"},
    {"音效字幕", "字幕"},
}};

// Numbers and empty texts need no translation.
bool needsEntry(std::string_view text) {
  // Works byte by byte: "12:30" and "-1.5" need no entry, while "3/4" does because of the slash.
  // The bytes of a Chinese character in UTF-8 are all outside this set.
  return std::any_of(text.begin(), text.end(), [](char c) {
    return !(c == ' ' || c == '\n' || c == '.' || c == '-' || c == ':' || (c >= '0' && c <= '9'));
  });
}

}  // namespace

bool isShownText(std::string_view type, std::string_view field) {
  return std::any_of(kShownTexts.begin(), kShownTexts.end(),
                     [&](const auto& f) { return f.first == type && f.second == field; });
}

void StringsLint::load(const std::filesystem::path& contentDir, ContentErrors& errors) {
  tables_.load(contentDir, errors);
}

// Without a default table no text is known, so note() warns about each one that needs an entry.
bool StringsLint::known(std::string_view text) const {
  const StringTable* d = tables_.defaultTable();
  if (!d)
    return false;
  if (d->find(text))
    return true;
  // A composed text the table holds as a key with "{}".
  std::string_view key, value;
  return tables_.match(text, key, value);
}

void StringsLint::note(std::string_view text, const std::string& file, const std::string& path,
                       const std::string& field) {
  if (!needsEntry(text))
    return;
  // The text goes in even if it is no key, since finish() only asks this set about the default
  // table's keys. For a composed text the key with "{}" goes in too, or it would be listed as
  // unused.
  used_.emplace(text);
  std::string_view key, value;
  if (tables_.match(text, key, value))
    used_.emplace(key);
  if (!known(text))
    warnings_.push_back({file, path, field, 0,
                         "the text \"" + std::string(text) + "\" has no entry in strings/" +
                             std::string(StringTables::kDefault) + ".json"});
}

void StringsLint::collect(const GameObject& root, const std::string& file) {
  for (const auto& c : root.components()) {
    for (const FieldInfo& f : c->type().fields) {
      // The kind check also guards the cast below, which is valid only for a string field.
      if (f.kind != FieldKind::String || !isShownText(c->type().name, f.name))
        continue;
      const auto* text = static_cast<const std::string*>(f.address(*c));
      note(*text, file, root.path(), c->type().name + "." + f.name);
    }
  }
  const Transform& t = root.transform();
  for (std::size_t i = 0; i < t.childCount(); ++i)
    collect(t.child(i)->gameObject(), file);
}

void StringsLint::collect(const Asset& asset, const std::string& file) {
  for (const FieldInfo& f : asset.type().fields) {
    if (f.kind != FieldKind::String || !isShownText(asset.type().name, f.name))
      continue;
    const auto* text = static_cast<const std::string*>(f.address(const_cast<Asset&>(asset)));
    note(*text, file, asset.name, asset.type().name + "." + f.name);
  }
}

StringsReport StringsLint::finish() const {
  StringsReport report;
  // Dropped again by the empty report below when the folder has no tables.
  report.warnings = warnings_;
  // A content folder without tables (a test's, a mod's) shows its texts as
  // they stand; with tables, the default one must be there.
  if (tables_.tables().empty())
    return {};
  const StringTable* d = tables_.defaultTable();
  if (!d) {
    report.warnings.push_back({"strings/" + std::string(StringTables::kDefault) + ".json", "", "",
                               0, "no default string table"});
    return report;
  }
  std::vector<std::string> keys;
  for (const auto& [key, text] : d->strings)
    keys.push_back(key);
  // Sorted by line in the default table's file, so the unused and missing lists follow it. `at`
  // throws for an absent key, so each key in `strings` must have its entry in `lines`.
  std::sort(keys.begin(), keys.end(), [&](const std::string& a, const std::string& b) {
    return d->lines.at(a) < d->lines.at(b);
  });
  for (const std::string& key : keys) {
    if (!used_.contains(key))
      report.unused.push_back(key);
  }
  for (const StringTable& t : tables_.tables()) {
    if (&t == d)
      continue;
    const std::string file = "strings/" + t.code + ".json";
    std::vector<std::string> lacking;
    for (const std::string& key : keys) {
      if (!t.find(key)) {
        lacking.push_back(key);
        report.warnings.push_back({file, "", "", 0, "no entry for \"" + key + "\""});
      }
    }
    // The other direction: a key that only the translation has, reported at its own line there.
    for (const auto& [key, text] : t.strings) {
      if (!d->find(key))
        report.warnings.push_back(
            {file, "", "", t.lines.at(key), "\"" + key + "\" is not a key of the default table"});
    }
    // A complete table gets its entry too, with an empty list.
    report.missing.emplace_back(t.code, std::move(lacking));
  }
  return report;
}

}  // namespace qv
