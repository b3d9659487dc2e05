#include "platform/core/content_files.h"

#include <fstream>
#include <iterator>

namespace qv {

namespace {

template <class Bytes>
bool readWhole(const std::filesystem::path& root, const std::filesystem::path& name, Bytes& out) {
  std::filesystem::path file = contentPath(root, name);
  if (file.empty())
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

std::filesystem::path contentPath(const std::filesystem::path& root,
                                  const std::filesystem::path& name) {
  return isContentRelative(name) ? root / name : std::filesystem::path{};
}

bool readContentFile(const std::filesystem::path& root, const std::filesystem::path& name,
                     std::string& out) {
  return readWhole(root, name, out);
}

bool readContentFile(const std::filesystem::path& root, const std::filesystem::path& name,
                     std::vector<std::uint8_t>& out) {
  return readWhole(root, name, out);
}

}  // namespace qv
