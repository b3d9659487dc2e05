#pragma once
// The few file operations a durable replace needs, behind an interface so
// tests can make the k-th write, flush, rename or folder flush fail the way a
// full or failing disk would.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace qv {

class FileOps {
 public:
  using Path = std::filesystem::path;
  virtual ~FileOps() = default;

  // Creates or truncates `path` for writing, owner-only.
  virtual std::error_code create(const Path& path, int& handle) = 0;
  // Writes all of `data` or reports why not.
  virtual std::error_code write(int handle, std::string_view data) = 0;
  // Forces the file's contents to the disk.
  virtual std::error_code flush(int handle) = 0;
  virtual std::error_code close(int handle) = 0;
  // Replaces `to` atomically.
  virtual std::error_code rename(const Path& from, const Path& to) = 0;
  // Forces the folder's entries (renames, removals) to the disk.
  virtual std::error_code flushFolder(const Path& folder) = 0;
  // ENOENT when there was nothing to remove.
  virtual std::error_code remove(const Path& path) = 0;
  // ENOENT when the file does not exist; a refusal (isRefused) when it is a
  // link, not a regular file, or larger than kMaxStoredFileBytes.
  virtual std::error_code read(const Path& path, std::string& out) = 0;
  virtual bool exists(const Path& path) = 0;
  // Creates the folder and its missing parents, owner-only.
  virtual std::error_code createFolders(const Path& folder) = 0;
};

// The real thing, on POSIX calls.
class PosixFileOps : public FileOps {
 public:
  std::error_code create(const Path& path, int& handle) override;
  std::error_code write(int handle, std::string_view data) override;
  std::error_code flush(int handle) override;
  std::error_code close(int handle) override;
  std::error_code rename(const Path& from, const Path& to) override;
  std::error_code flushFolder(const Path& folder) override;
  std::error_code remove(const Path& path) override;
  std::error_code read(const Path& path, std::string& out) override;
  bool exists(const Path& path) override;
  std::error_code createFolders(const Path& folder) override;
};

// A save or preferences file is a few kilobytes; a bigger one is not ours.
constexpr std::size_t kMaxStoredFileBytes = std::size_t(4) << 20;

inline bool isMissing(std::error_code ec) {
  return ec == std::errc::no_such_file_or_directory;
}

// Why a file that is there is not read: it cannot be one the game wrote.
enum class FileRefusal { Link = 1, NotRegular, TooLarge };
std::error_code make_error_code(FileRefusal r);
bool isRefused(std::error_code ec);

}  // namespace qv

template <>
struct std::is_error_code_enum<qv::FileRefusal> : std::true_type {};
