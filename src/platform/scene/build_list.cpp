/*
 * Turns the text of the build list into an ordered run of unique scene names, filling a local list
 * first so that the caller's one is either replaced whole or left as it was.
 */
#include "platform/scene/build_list.h"

#include "platform/core/content_files.h"
#include "platform/core/json_value.h"

namespace qv {

// A scan from the front; parsing refuses repeats, so a parsed list has at most one match.
int BuildList::indexOf(std::string_view name) const {
  for (int i = 0; i < int(scenes.size()); ++i) {
    if (scenes[i] == name)
      return i;
  }
  return -1;
}

bool parseBuildList(std::string_view text, const std::string& file, BuildList& out,
                    ContentErrors& errors) {
  JsonValue root;
  if (!parseJson(text, file, root, errors))
    return false;
  const JsonValue* scenes = root.get("scenes");
  if (!scenes || !scenes->isArray()) {
    errors.push_back({file, "", "scenes", root.line, "expected {\"scenes\": [NAME, ...]}"});
    return false;
  }
  // The error list may arrive with faults of other files in it, so success is judged by growth
  // from here and not by emptiness.
  std::size_t before = errors.size();
  BuildList read;
  for (const JsonValue& s : scenes->items) {
    // A refused name is left out, which would shift the indices after it; the whole list is
    // dropped in that case.
    if (!s.isString() || !isPlainContentName(s.string)) {
      errors.push_back({file, "", "scenes", s.line,
                        "a scene name must be a plain file name, found " +
                            (s.isString() ? "\"" + s.string + "\"" : std::string(s.describe()))});
    } else if (read.indexOf(s.string) >= 0) {
      errors.push_back(
          {file, "", "scenes", s.line, "the scene \"" + s.string + "\" appears twice"});
    } else {
      read.scenes.push_back(s.string);
    }
  }
  if (scenes->items.empty())
    errors.push_back({file, "", "scenes", scenes->line,
                      "the build list names no scene: the game starts at build index 0"});
  for (const auto& [key, value] : root.members) {
    if (key != "scenes")
      errors.push_back({file, "", key, value.line, "unknown key"});
  }
  if (errors.size() != before)
    return false;
  out = std::move(read);
  return true;
}

}  // namespace qv
