/*
 * Parses JSON text into a tree of JsonValue nodes that carry line numbers, and writes such a tree
 * back as text. The parser pulls characters through an iterator that counts line breaks, and its
 * SAX events reach a builder that reads the same counter. The builder keeps a stack of the open
 * arrays and objects and attaches each new value to the top one. An event that returns false ends
 * the parse, and parseJson makes sure a failure carries a message.
 */
#include "platform/core/json_value.h"

#include <cmath>
#include <cstdio>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_set>

#include "platform/core/trace.h"

namespace qv {

namespace {

// Walks the text for the parser and counts the lines it has passed, so each
// SAX event knows where it stands.
struct LineCountingIterator {
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  const char* p = nullptr;
  // The counter and the last character live outside the iterator, so copies the parser makes all
  // update the same state that Builder reads.
  int* line = nullptr;
  char* last = nullptr;

  reference operator*() const { return *p; }
  LineCountingIterator& operator++() {
    if (*p == '\n')
      ++*line;
    *last = *p;
    ++p;
    return *this;
  }
  // Stepping goes through the prefix form, so a line break is counted here too.
  LineCountingIterator operator++(int) {
    LineCountingIterator old = *this;
    ++*this;
    return old;
  }
  friend bool operator==(const LineCountingIterator& a, const LineCountingIterator& b) {
    return a.p == b.p;
  }
  friend bool operator!=(const LineCountingIterator& a, const LineCountingIterator& b) {
    return a.p != b.p;
  }
};

class Builder : public nlohmann::json_sax<nlohmann::json> {
 public:
  Builder(JsonValue& root, const int& line, const char& last, JsonParseError& error)
      : root_(root), line_(line), last_(last), error_(error) {}

  bool null() override { return value(JsonValue::Type::Null, line_ + 1); }
  bool boolean(bool b) override {
    JsonValue* v = value(JsonValue::Type::Bool, line_ + 1);
    if (v)
      v->boolean = b;
    return v;
  }
  bool number_integer(number_integer_t i) override { return integral(double(i), i); }
  // An integer above INT64_MAX is clamped in `integer`, while `number` keeps its approximate size:
  // 18446744073709551615 gives 9223372036854775807 and about 1.8e19.
  bool number_unsigned(number_unsigned_t u) override {
    return integral(double(u), u > std::uint64_t(INT64_MAX) ? INT64_MAX : std::int64_t(u));
  }
  bool number_float(number_float_t d, const string_t&) override {
    JsonValue* v = value(JsonValue::Type::Number, numberLine());
    if (v)
      v->number = d;
    return v;
  }
  bool string(string_t& s) override {
    JsonValue* v = value(JsonValue::Type::String, line_ + 1);
    if (v)
      v->string = std::move(s);
    return v;
  }
  // JSON text has no binary values, so this event is refused.
  bool binary(binary_t&) override { return false; }
  bool start_object(std::size_t) override { return open(JsonValue::Type::Object); }
  bool key(string_t& k) override {
    JsonValue& o = *stack_.back();
    // The check must come before the key is moved into the new member.
    if (!firstUse(o, keys_.back(), k)) {
      error_ = {line_ + 1, "the key \"" + k + "\" appears twice"};
      return false;
    }
    // The member is added with a null value; the next value event finds it as the last member and
    // fills it in.
    o.members.push_back(JsonMember{std::move(k), JsonValue{}});
    return true;
  }
  // Both stacks are popped together, so keys_.back() belongs to the container on top of stack_.
  bool end_object() override {
    stack_.pop_back();
    keys_.pop_back();
    return true;
  }
  bool start_array(std::size_t) override { return open(JsonValue::Type::Array); }
  bool end_array() override {
    stack_.pop_back();
    keys_.pop_back();
    return true;
  }
  bool parse_error(std::size_t, const std::string&,
                   const nlohmann::detail::exception& ex) override {
    std::string what = ex.what();
    // "[json.exception.parse_error.101] parse error at line 3, column 5: syntax error ..."
    std::size_t colon = what.find(": ");
    // The line is stored separately, so the library's prefix up to the first ": " is cut and the
    // text starts at "syntax error".
    error_ = {line_ + 1, colon == std::string::npos ? what : what.substr(colon + 2)};
    return false;
  }

 private:
  // A number ends only once the character after it is read, which may be
  // the line break.
  int numberLine() const { return last_ == '\n' ? line_ : line_ + 1; }

  bool integral(double d, std::int64_t i) {
    JsonValue* v = value(JsonValue::Type::Number, numberLine());
    if (v) {
      v->number = d;
      v->integral = true;
      v->integer = i;
    }
    return v;
  }

  // Up to 16 members are compared directly. When the 17th key arrives, the set is filled from the
  // 16 already stored, and from then on the insert itself tells whether the key is new.
  static bool firstUse(const JsonValue& o, std::unordered_set<std::string>& seen,
                       const std::string& k) {
    constexpr std::size_t kScanned = 16;
    if (o.members.size() < kScanned) {
      for (const auto& m : o.members) {
        if (m.key == k)
          return false;
      }
      return true;
    }
    if (seen.empty()) {
      for (const auto& m : o.members)
        seen.insert(m.key);
    }
    return seen.insert(k).second;
  }

  // Returns the node the next value belongs in: the root, a new array item, or the value of the
  // member key() just added. Null means a second root value, which stops the parse.
  JsonValue* value(JsonValue::Type type, int line) {
    JsonValue* v;
    if (stack_.empty()) {
      if (started_)
        return nullptr;
      started_ = true;
      v = &root_;
    } else {
      JsonValue& parent = *stack_.back();
      if (parent.isArray()) {
        parent.items.emplace_back();
        v = &parent.items.back();
      } else {
        v = &parent.members.back().value;
      }
    }
    v->type = type;
    v->line = line;
    return v;
  }

  bool open(JsonValue::Type type) {
    // The check runs before the push, so 200 open containers are allowed and the 201st is refused.
    if (int(stack_.size()) >= kMaxJsonDepth) {
      error_ = {line_ + 1, "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels"};
      return false;
    }
    JsonValue* v = value(type, line_ + 1);
    if (!v)
      return false;
    stack_.push_back(v);
    keys_.emplace_back();
    return true;
  }

  JsonValue& root_;
  const int& line_;
  const char& last_;
  JsonParseError& error_;
  // Pointers into the tree being built. They survive vector growth because only the top container
  // gains elements, and any children that moves are already closed and off the stack.
  std::vector<JsonValue*> stack_;
  // The keys of each open object, once it has too many to compare one by
  // one: a table of 100,000 keys would take half a minute.
  std::vector<std::unordered_set<std::string>> keys_;
  bool started_ = false;
};

// Recurses once per level, so a parsed tree goes no deeper than kMaxJsonDepth; a tree built by
// hand has no such bound.
void dumpTo(const JsonValue& v, std::string& out) {
  switch (v.type) {
    case JsonValue::Type::Null:
      out += "null";
      break;
    case JsonValue::Type::Bool:
      out += v.boolean ? "true" : "false";
      break;
    case JsonValue::Type::Number: {
      char buf[40];
      if (v.integral)
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(v.integer));
      else
        std::snprintf(buf, sizeof buf, "%.17g", std::isfinite(v.number) ? v.number : 0.0);
      out += buf;
      break;
    }
    case JsonValue::Type::String:
      Trace::appendJsonString(out, v.string);
      break;
    case JsonValue::Type::Array:
      out += '[';
      for (std::size_t i = 0; i < v.items.size(); ++i) {
        if (i)
          out += ',';
        dumpTo(v.items[i], out);
      }
      out += ']';
      break;
    case JsonValue::Type::Object:
      out += '{';
      for (std::size_t i = 0; i < v.members.size(); ++i) {
        if (i)
          out += ',';
        Trace::appendJsonString(out, v.members[i].key);
        out += ':';
        dumpTo(v.members[i].value, out);
      }
      out += '}';
      break;
  }
}

}  // namespace

// A linear search in file order. The pointer refers into `members`, so it lasts only until that
// vector changes.
const JsonValue* JsonValue::get(std::string_view key) const {
  if (type != Type::Object)
    return nullptr;
  for (const auto& m : members) {
    if (m.key == key)
      return &m.value;
  }
  return nullptr;
}

const char* JsonValue::describe() const {
  switch (type) {
    case Type::Null:
      return "null";
    case Type::Bool:
      return "a bool";
    case Type::Number:
      return integral ? "an integer" : "a number";
    case Type::String:
      return "a string";
    case Type::Array:
      return "a list";
    case Type::Object:
      return "an object";
  }
  return "?";
}

std::string JsonValue::dump() const {
  std::string out;
  dumpTo(*this, out);
  return out;
}

// `out` is reset first and filled as events arrive, so after a failure it may hold part of the
// document.
bool parseJson(std::string_view text, JsonValue& out, JsonParseError& error) {
  out = JsonValue{};
  error = {};
  int line = 0;
  char last = 0;
  LineCountingIterator first{text.data(), &line, &last};
  LineCountingIterator end{text.data() + text.size(), &line, &last};
  Builder builder(out, line, last, error);
  bool ok = nlohmann::json::sax_parse(first, end, &builder);
  // Covers a stop for which the builder recorded no message of its own.
  if (!ok && error.message.empty())
    error = {line + 1, "not valid JSON"};
  return ok;
}

bool parseJson(std::string_view text, const std::string& file, JsonValue& out,
               ContentErrors& errors) {
  JsonParseError error;
  if (parseJson(text, out, error))
    return true;
  // Object path and field stay empty, as a syntax fault is known only by file and line. The entry
  // is appended, so earlier errors are kept.
  errors.push_back({file, "", "", error.line, error.message});
  return false;
}

}  // namespace qv
