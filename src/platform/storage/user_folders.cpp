#include "platform/storage/user_folders.h"

#include <cstdlib>

namespace qv {

namespace {
constexpr const char* kAppFolder = "quorvale";

// A variable that is unset, empty or relative is ignored, as XDG says.
std::filesystem::path home(const UserFolders::Lookup& lookup, const char* variable,
                           const char* fallbackBelowHome) {
  const char* value = lookup(variable);
  if (value && std::filesystem::path(value).is_absolute())
    return std::filesystem::path(value) / kAppFolder;
  const char* h = lookup("HOME");
  // Without a usable home the files go under the working folder rather than nowhere.
  std::filesystem::path base = (h && std::filesystem::path(h).is_absolute()) ? h : ".";
  return base / fallbackBelowHome / kAppFolder;
}
}  // namespace

UserFolders UserFolders::inOne(const std::filesystem::path& dir) {
  return {dir, dir, dir};
}

UserFolders UserFolders::fromEnvironment(const Lookup& lookup) {
  return {home(lookup, "XDG_CONFIG_HOME", ".config"), home(lookup, "XDG_DATA_HOME", ".local/share"),
          home(lookup, "XDG_STATE_HOME", ".local/state")};
}

UserFolders UserFolders::fromEnvironment() {
  return fromEnvironment([](const char* name) -> const char* { return std::getenv(name); });
}

UserFolders UserFolders::resolve(const std::filesystem::path& dataDir) {
  return dataDir.empty() ? fromEnvironment() : inOne(dataDir);
}

}  // namespace qv
