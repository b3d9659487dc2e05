#pragma once
// Where the game keeps its files: preferences in the config home, the save
// in the data home, the log in the state home, each `<home>/quorvale`.
// `--data-dir DIR` puts all three in one folder (tests use it). The folders
// are made on first write, owner-only.

#include <filesystem>
#include <functional>

namespace qv {

struct UserFolders {
  std::filesystem::path config;
  std::filesystem::path data;
  std::filesystem::path state;

  static UserFolders inOne(const std::filesystem::path& dir);
  // `lookup` reads an environment variable (null when unset).
  using Lookup = std::function<const char*(const char*)>;
  static UserFolders fromEnvironment(const Lookup& lookup);
  static UserFolders fromEnvironment();
  // The folder given by --data-dir when there is one, else the environment's.
  static UserFolders resolve(const std::filesystem::path& dataDir);
};

}  // namespace qv
