#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/content_error.h"

namespace qv {

// content/build.json: the ordered scene list; a scene's build index is its
// position. Scenes are only ever loaded through this list, so no file path
// comes from data.
struct BuildList {
  std::vector<std::string> scenes;

  // -1 when the name is not in the list.
  int indexOf(std::string_view name) const;
  bool contains(int index) const { return index >= 0 && index < int(scenes.size()); }
};

bool parseBuildList(std::string_view text, const std::string& file, BuildList& out,
                    ContentErrors& errors);

}  // namespace qv
