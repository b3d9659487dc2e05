#pragma once
// A folder of the running test's own: made fresh under the system's
// temporary folder with a name no other test or process can hold, removed
// with everything in it when the test lets it go. A fixture declares it
// before its run, so the run (and its storage writer) ends before the folder
// is removed.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace testfs {

class TempFolder {
 public:
  explicit TempFolder(const std::string& prefix = "qv") {
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("qv_" + prefix + "_XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr)
      ADD_FAILURE() << "cannot make a temporary folder from " << pattern;
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string string() const { return path_.string(); }
  operator const std::filesystem::path&() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace testfs
