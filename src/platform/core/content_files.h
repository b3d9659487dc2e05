#pragma once
// Files that content names (clips, animators, meshes, textures, scenes) are
// read only from inside the content folder: a name that is absolute or climbs
// out with ".." is refused, and the file is opened one folder at a time
// without following a symbolic link, so neither data nor a link planted in
// the folder can point the game at any other file on the machine. Only
// regular files are read (a FIFO would block for ever, a device never ends),
// and only up to a size.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// Far above any texture or sound the game ships; a larger file is refused
// rather than read into memory.
constexpr std::size_t kMaxContentFileBytes = std::size_t(64) << 20;

bool isContentRelative(const std::filesystem::path& name);
// A name that stands for one file of a content folder (a scene's name in
// scenes/): content-relative, one part, no separator, not hidden.
bool isPlainContentName(std::string_view name);

// The whole file; false when the name is refused or the file cannot be read,
// with the reason ("a symbolic link", "not a regular file", ...) in `why`.
bool readContentFile(const std::filesystem::path& root, const std::filesystem::path& name,
                     std::string& out, std::string* why = nullptr,
                     std::size_t maxBytes = kMaxContentFileBytes);
bool readContentFile(const std::filesystem::path& root, const std::filesystem::path& name,
                     std::vector<std::uint8_t>& out, std::string* why = nullptr,
                     std::size_t maxBytes = kMaxContentFileBytes);

// Whether `name` opens as readRegularFile would read it, for a file that is
// read later a piece at a time (a streamed sound).
bool isReadableContentFile(const std::filesystem::path& root, const std::filesystem::path& name,
                           std::string* why = nullptr);
// A regular file opened for reading without following a link at its last
// step, or null with the reason in `why`: the later opens of a file that
// isReadableContentFile has passed.
std::FILE* openRegularFile(const std::filesystem::path& file, std::string* why = nullptr);

// The whole of a file the player named outside any content folder (an input
// script): links are followed, but a FIFO or a device is refused, and so is
// a file over kMaxContentFileBytes. Content is read with readContentFile.
bool readTextFile(const std::filesystem::path& path, std::string& out);

}  // namespace qv
