#pragma once
// A JSON document that remembers the line of every value, so content errors
// can point into the file. Parsed with nlohmann-json's SAX interface; nothing
// outside the scene module sees the library.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/content_error.h"

namespace qv {

struct JsonMember;

class JsonValue {
 public:
  enum class Type { Null, Bool, Number, String, Array, Object };

  Type type = Type::Null;
  int line = 0;
  bool boolean = false;
  double number = 0;
  // Set for numbers written without fraction or exponent.
  bool integral = false;
  std::int64_t integer = 0;
  std::string string;
  std::vector<JsonValue> items;
  // In file order.
  std::vector<JsonMember> members;

  bool isNull() const { return type == Type::Null; }
  bool isBool() const { return type == Type::Bool; }
  bool isNumber() const { return type == Type::Number; }
  bool isString() const { return type == Type::String; }
  bool isArray() const { return type == Type::Array; }
  bool isObject() const { return type == Type::Object; }

  // Null when absent or when this is not an object.
  const JsonValue* get(std::string_view key) const;
  // "a number", "a list", ... for messages.
  const char* describe() const;
  std::string dump() const;
};

struct JsonMember {
  std::string key;
  JsonValue value;
};

struct JsonParseError {
  int line = 0;
  std::string message;
};

// Deeper documents are refused: content never nests this far, and a bound
// keeps hostile input from exhausting the stack.
constexpr int kMaxJsonDepth = 200;

// False with `error` set when the text is not one well-formed JSON value or
// an object repeats a key.
bool parseJson(std::string_view text, JsonValue& out, JsonParseError& error);
// The same for a content file: a fault goes to `errors` under the name `file`.
bool parseJson(std::string_view text, const std::string& file, JsonValue& out,
               ContentErrors& errors);

}  // namespace qv
