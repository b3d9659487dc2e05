/*
 * Reads the language tables and answers what a text shows in the current language. Loading passes
 * each file through read(), which replaces the table of that code, sorts the list and rebuilds
 * what depends on it: current_, a pointer into tables_, and patterns_, copies of the default
 * table's composed keys. Showing a text goes the other way, from show() through match() and
 * format() down to lookup(). Views and pointers handed out refer to this storage, so they must not
 * be kept across a later read().
 */
#include "platform/ui/strings.h"

#include <algorithm>

#include "platform/core/content_files.h"
#include "platform/core/json_value.h"
#include "platform/core/run.h"

namespace qv {

const std::string* StringTable::find(std::string_view key) const {
  auto it = strings.find(key);
  return it == strings.end() ? nullptr : &it->second;
}

bool StringTables::read(std::string code, std::string_view text, ContentErrors& errors) {
  const std::string file = std::string(kFolder) + "/" + code + ".json";
  JsonValue root;
  if (!parseJson(text, file, root, errors))
    return false;
  const JsonValue* strings = root.get("strings");
  // Without this object there is nothing to use, so the whole file is rejected, while a single
  // entry that is not a text is only reported and skipped below.
  if (!strings || !strings->isObject()) {
    errors.push_back({file, "", "strings", root.line, "expected an object \"strings\""});
    return false;
  }
  StringTable read;
  read.code = std::move(code);
  const JsonValue* name = root.get("name");
  read.name = name && name->isString() ? name->string : read.code;
  for (const JsonMember& m : strings->members) {
    if (!m.value.isString()) {
      errors.push_back({file, "", m.key, m.value.line,
                        std::string("expected a text, found ") + m.value.describe()});
      continue;
    }
    // emplace keeps the first of a repeated key in both maps, so the line number belongs to the
    // text that is kept.
    read.lines.emplace(m.key, m.value.line);
    read.strings.emplace(m.key, m.value.string);
  }
  // Reached only after the file parsed, so a faulty text leaves an earlier table of the same code
  // in use.
  std::erase_if(tables_, [&](const StringTable& t) { return t.code == read.code; });
  tables_.push_back(std::move(read));
  std::stable_sort(tables_.begin(), tables_.end(), [](const StringTable& a, const StringTable& b) {
    // Codes "en", "zh" and "de" end up as "zh", "de", "en".
    return (a.code == kDefault) != (b.code == kDefault) ? a.code == kDefault : a.code < b.code;
  });
  // The vector moved its tables: look the current one up again.
  current_ = table(language_);
  collectPatterns();
  return true;
}

void StringTables::collectPatterns() {
  patterns_.clear();
  if (const StringTable* d = defaultTable()) {
    for (const auto& [key, text] : d->strings) {
      if (key.find("{}") != std::string::npos)
        patterns_.push_back(key);
    }
  }
  // The map's order is unspecified; sorting makes match() settle a tie between patterns the same
  // way each time.
  std::sort(patterns_.begin(), patterns_.end());
}

void StringTables::load(const std::filesystem::path& contentDir, ContentErrors& errors) {
  std::error_code ec;
  const std::filesystem::path folder = contentDir / kFolder;
  // A content folder without tables is no error.
  if (!std::filesystem::is_directory(folder, ec))
    return;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (entry.path().extension() == ".json")
      files.push_back(entry.path());
  }
  // Directory order is unspecified; sorted files give their errors in a steady order.
  std::sort(files.begin(), files.end());
  for (const auto& path : files) {
    // Opened like every other content file: a table linked from outside the
    // content folder is refused, not shown.
    const std::string name = std::string(kFolder) + "/" + path.filename().string();
    std::string text, why;
    if (!readContentFile(contentDir, name, text, &why)) {
      errors.push_back({name, "", "", 0, "cannot read (" + why + ")"});
      continue;
    }
    // The result can be dropped: read() has already reported the fault, and the next file is still
    // tried.
    read(path.stem().string(), text, errors);
  }
}

const StringTable* StringTables::table(std::string_view code) const {
  for (const StringTable& t : tables_) {
    if (t.code == code)
      return &t;
  }
  return nullptr;
}

bool StringTables::setLanguage(std::string_view code) {
  const StringTable* t = table(code);
  // The default language is accepted even without a table, since its keys are its texts; current_
  // is then null and lookup() falls through to the key.
  if (!t && code != kDefault)
    return false;
  if (language_ != code) {
    language_ = std::string(code);
    ++generation_;
  }
  current_ = t;
  return true;
}

std::string_view StringTables::lookup(std::string_view key) const {
  if (current_) {
    if (const std::string* s = current_->find(key))
      return *s;
  }
  // The comparison spares a second search of the same table when the default language is current.
  if (const StringTable* d = defaultTable(); d && d != current_) {
    if (const std::string* s = d->find(key))
      return *s;
  }
  return key;
}

std::string StringTables::format(std::string_view key, std::string_view value) const {
  std::string text(lookup(key));
  // The value is looked up too, so a name passed as a value appears in the current language; one
  // without an entry goes in as it stands.
  std::string_view shownValue = lookup(value);
  if (std::size_t at = text.find("{}"); at != std::string::npos)
    text.replace(at, 2, shownValue);
  return text;
}

std::string StringTables::show(std::string_view text) const {
  // Asks the tables directly because lookup() returns the key on a miss, which would look like a
  // found entry.
  if ((current_ && current_->find(text)) || (defaultTable() && defaultTable()->find(text)))
    return std::string(lookup(text));
  std::string_view key, value;
  return match(text, key, value) ? format(key, value) : std::string(text);
}

bool StringTables::match(std::string_view text, std::string_view& key,
                         std::string_view& value) const {
  std::size_t bestFixed = 0;
  bool found = false;
  for (const std::string& pattern : patterns_) {
    const std::size_t at = pattern.find("{}");
    const std::string_view prefix = std::string_view(pattern).substr(0, at);
    const std::string_view suffix = std::string_view(pattern).substr(at + 2);
    const std::size_t fixed = prefix.size() + suffix.size();
    // With the pattern "Level {}" and the text "Level 12", the prefix has 6 characters and the
    // suffix none, so fixed is 6 and the value is the 2 characters "12". Requiring more than fixed
    // characters keeps the value from being empty and the prefix and suffix from overlapping in
    // the text.
    if (text.size() > fixed && text.starts_with(prefix) && text.ends_with(suffix) &&
        (!found || fixed > bestFixed)) {
      found = true;
      bestFixed = fixed;
      // key points into patterns_ and value into the caller's text; without a match both stay
      // untouched.
      key = pattern;
      value = text.substr(prefix.size(), text.size() - fixed);
    }
  }
  return found;
}

StringTables& installStrings(Run& run) {
  if (StringTables* s = run.system<StringTables>())
    return *s;
  return run.addSystem(std::make_unique<StringTables>());
}

std::string_view localized(const Run& run, std::string_view key) {
  const StringTables* s = run.system<StringTables>();
  return s ? s->lookup(key) : key;
}

std::string localized(const Run& run, std::string_view key, std::string_view value) {
  if (const StringTables* s = run.system<StringTables>())
    return s->format(key, value);
  // Without tables the key serves as the text and the value goes in unchanged.
  std::string text(key);
  if (std::size_t at = text.find("{}"); at != std::string::npos)
    text.replace(at, 2, value);
  return text;
}

}  // namespace qv
