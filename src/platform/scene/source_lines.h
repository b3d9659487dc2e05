#pragma once
// Where the built objects of content files came from: the line of every
// object, component and field value, by file and object path. Only the
// linter asks for it, so a faulty field found after the build (by a lint
// check, by a scene check) can still be reported at its line.

#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/content_error.h"

namespace qv {

class SourceLines {
 public:
  // `what` is "" for the object itself, "Type" for a component, "Type.field"
  // or "Type.field[3]" for a value. The first record of a place wins.
  void add(std::string_view file, std::string_view path, std::string_view what, int line);

  // The line of the most precise place known: the field's element, the
  // field, the component, the object, the objects above it, the file; 0
  // when the file is not known.
  int find(std::string_view file, std::string_view path, std::string_view field) const;

  // Gives every error without a line the line of its place.
  void fill(ContentErrors& errors) const;

 private:
  int lookup(std::string_view file, std::string_view path, std::string_view what) const;

  std::unordered_map<std::string, int> lines_;
};

}  // namespace qv
