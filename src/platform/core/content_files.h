#pragma once
// Files that content names (clips, animators, meshes, textures) are read
// only from inside the content folder: a name that is absolute or climbs
// out with ".." is refused, so data can never point the game at any other
// file on the machine.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

bool isContentRelative(const std::filesystem::path& name);
// A name that stands for one file of a content folder (a scene's name in
// scenes/): content-relative, one part, no separator, not hidden.
bool isPlainContentName(std::string_view name);

// The path of `name` below `root`, or empty when the name is refused.
std::filesystem::path contentPath(const std::filesystem::path& root,
                                  const std::filesystem::path& name);

// The whole file; false when the name is refused or the file cannot be read.
bool readContentFile(const std::filesystem::path& root, const std::filesystem::path& name,
                     std::string& out);
bool readContentFile(const std::filesystem::path& root, const std::filesystem::path& name,
                     std::vector<std::uint8_t>& out);

// The whole of a regular file the engine itself chose (project.json, a file
// found by listing a content folder); false when it cannot be read.
bool readTextFile(const std::filesystem::path& path, std::string& out);

}  // namespace qv
