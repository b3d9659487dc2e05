/*
 * Keeps a flat map from a place (file, object path, part of the object) to a line number. find
 * starts from the exact place and widens it step by step until a recorded one matches, and fill
 * uses that for errors that have no line yet.
 */
#include "platform/scene/source_lines.h"

namespace qv {

namespace {

// The newlines keep the parts apart: without them "ab" + "c" and "a" + "bc" would share a key.
std::string key(std::string_view file, std::string_view path, std::string_view what) {
  std::string k;
  k.reserve(file.size() + path.size() + what.size() + 2);
  k.append(file).append(1, '\n').append(path).append(1, '\n').append(what);
  return k;
}

}  // namespace

void SourceLines::add(std::string_view file, std::string_view path, std::string_view what,
                      int line) {
  // Zero is the answer for an unknown place, so it is never stored as a line.
  if (line > 0)
    lines_.emplace(key(file, path, what), line);
}

int SourceLines::lookup(std::string_view file, std::string_view path, std::string_view what) const {
  auto it = lines_.find(key(file, path, what));
  return it == lines_.end() ? 0 : it->second;
}

int SourceLines::find(std::string_view file, std::string_view path, std::string_view field) const {
  // "Type.field[3]" -> "Type.field" -> "Type"; a place without a path is the file's start
  for (std::string_view what = field; !what.empty();) {
    if (int line = lookup(file, path, what))
      return line;
    std::size_t cut = what.back() == ']' ? what.rfind('[') : what.rfind('.');
    what = cut == std::string_view::npos ? std::string_view() : what.substr(0, cut);
  }
  // "Root/Arm/Hand" is tried first, then "Root/Arm", then "Root".
  for (std::string_view p = path; !p.empty();) {
    if (int line = lookup(file, p, ""))
      return line;
    std::size_t slash = p.rfind('/');
    p = slash == std::string_view::npos ? std::string_view() : p.substr(0, slash);
  }
  return lookup(file, "", "");
}

void SourceLines::fill(ContentErrors& errors) const {
  for (ContentError& e : errors) {
    if (e.line == 0)
      e.line = find(e.file, e.path, e.field);
  }
}

}  // namespace qv
