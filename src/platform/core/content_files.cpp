#include "platform/core/content_files.h"

#include <fstream>
#include <iterator>

namespace qv {

namespace {

template <class Bytes>
bool readWhole(const std::filesystem::path& file, Bytes& out) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec))
    return false;
  std::ifstream in(file, std::ios::binary);
  if (!in)
    return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

bool isContentRelative(const std::filesystem::path& name) {
  if (name.empty() || name.is_absolute() || name.has_root_name() || name.has_root_directory())
    return false;
  for (const auto& part : name) {
    if (part == "..")
      return false;
  }
  return true;
}

bool isPlainContentName(std::string_view name) {
  if (name.empty() || name.front() == '.')
    return false;
  for (char c : name) {
    if (c == '/' || c == '\\' || c == '\0' || c == ':')
      return false;
  }
  return isContentRelative(name);
}

std::filesystem::path contentPath(const std::filesystem::path& root,
                                  const std::filesystem::path& name) {
  return isContentRelative(name) ? root / name : std::filesystem::path{};
}

bool readContentFile(const std::filesystem::path& root, const std::filesystem::path& name,
                     std::string& out) {
  std::filesystem::path file = contentPath(root, name);
  return !file.empty() && readWhole(file, out);
}

bool readContentFile(const std::filesystem::path& root, const std::filesystem::path& name,
                     std::vector<std::uint8_t>& out) {
  std::filesystem::path file = contentPath(root, name);
  return !file.empty() && readWhole(file, out);
}

bool readTextFile(const std::filesystem::path& path, std::string& out) {
  return readWhole(path, out);
}

}  // namespace qv
