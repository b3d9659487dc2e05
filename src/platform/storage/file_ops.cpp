/*
 * Carries out the steps of a durable replace on POSIX calls: a file is created, written, flushed
 * and closed through a raw handle the caller holds, then renamed, and its folder flushed. Failures
 * come back as errno values, success as an empty code. Reading takes the whole file in one call
 * and turns away unsuitable files with codes of a separate category, which isRefused recognises.
 * No state is kept between calls.
 */
#include "platform/storage/file_ops.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/storage/browser_storage.h"

namespace qv {

namespace {
// Call it before anything else that may set errno, such as a cleaning-up close.
std::error_code lastError() {
  return {errno, std::generic_category()};
}

class RefusalCategory : public std::error_category {
 public:
  const char* name() const noexcept override { return "refused file"; }
  std::string message(int r) const override {
    switch (FileRefusal(r)) {
      case FileRefusal::Link:
        return "a symbolic link";
      case FileRefusal::NotRegular:
        return "not a regular file";
      case FileRefusal::TooLarge:
        return "larger than " + std::to_string(kMaxStoredFileBytes) + " bytes";
    }
    return "refused";
  }
};

// One shared object, because error categories are compared by address.
const RefusalCategory& refusalCategory() {
  static const RefusalCategory category;
  return category;
}
}  // namespace

// The enumerators start at 1, since a code of 0 would read as success.
std::error_code make_error_code(FileRefusal r) {
  return {int(r), refusalCategory()};
}

bool isRefused(std::error_code ec) {
  return &ec.category() == &refusalCategory();
}

std::error_code PosixFileOps::create(const Path& path, int& handle) {
  // A link planted in the temporary file's place must not aim the write elsewhere.
  handle = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  return handle < 0 ? lastError() : std::error_code{};
}

std::error_code PosixFileOps::write(int handle, std::string_view data) {
  // One call may take only part of the data: 4 of 10 bytes written leaves 6 for the next round.
  // Empty data succeeds without a call.
  while (!data.empty()) {
    ssize_t n = ::write(handle, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR)
        continue;
      return lastError();
    }
    data.remove_prefix(std::size_t(n));
  }
  return {};
}

std::error_code PosixFileOps::flush(int handle) {
  return ::fsync(handle) != 0 ? lastError() : std::error_code{};
}

std::error_code PosixFileOps::close(int handle) {
  return ::close(handle) != 0 ? lastError() : std::error_code{};
}

std::error_code PosixFileOps::rename(const Path& from, const Path& to) {
  return std::rename(from.c_str(), to.c_str()) != 0 ? lastError() : std::error_code{};
}

std::error_code PosixFileOps::flushFolder(const Path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0)
    return lastError();
  // The error is taken before close can overwrite errno.
  std::error_code ec = ::fsync(fd) != 0 ? lastError() : std::error_code{};
  ::close(fd);
  return ec ? ec : syncBrowserStorage();
}

std::error_code PosixFileOps::remove(const Path& path) {
  return ::unlink(path.c_str()) != 0 ? lastError() : std::error_code{};
}

std::error_code PosixFileOps::read(const Path& path, std::string& out) {
  out.clear();
  // O_NONBLOCK: a FIFO in the file's place must not block the start.
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  // O_NOFOLLOW makes open fail with ELOOP when the last part of the path is a link.
  if (fd < 0)
    return errno == ELOOP ? make_error_code(FileRefusal::Link) : lastError();
  struct stat st;
  std::error_code refused;
  // Checked on the open descriptor, so the answer holds for the very file read below, even if the
  // path is replaced meanwhile. Exactly 4194304 bytes still passes.
  if (::fstat(fd, &st) != 0)
    refused = lastError();
  else if (!S_ISREG(st.st_mode))
    refused = FileRefusal::NotRegular;
  else if (std::size_t(st.st_size) > kMaxStoredFileBytes)
    refused = FileRefusal::TooLarge;
  if (refused) {
    ::close(fd);
    return refused;
  }
  char buffer[16384];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR)
        continue;
      std::error_code ec = lastError();
      ::close(fd);
      return ec;
    }
    if (n == 0)
      break;
    out.append(buffer, std::size_t(n));
    // The file may grow after fstat, so the limit is checked again after each chunk.
    if (out.size() > kMaxStoredFileBytes) {
      ::close(fd);
      out.clear();
      return FileRefusal::TooLarge;
    }
  }
  ::close(fd);
  return {};
}

bool PosixFileOps::exists(const Path& path) {
  struct stat st;
  // lstat does not follow links, so a dangling link counts as existing.
  return ::lstat(path.c_str(), &st) == 0;
}

std::error_code PosixFileOps::createFolders(const Path& folder) {
  // One level at a time, so every folder we make is owner-only whatever the umask.
  Path sofar;
  // For "a/b/c" this makes "a", "a/b", then "a/b/c".
  for (const auto& part : folder) {
    sofar /= part;
    // A folder that is there already may answer other than EEXIST (the
    // root, in a browser's file system).
    if (::mkdir(sofar.c_str(), 0700) == 0 || errno == EEXIST)
      continue;
    // Kept before stat below can overwrite errno.
    std::error_code failed = lastError();
    struct stat there;
    if (::stat(sofar.c_str(), &there) != 0 || !S_ISDIR(there.st_mode))
      return failed;
  }
  struct stat st;
  // EEXIST also comes back for a plain file, so the final path must still prove to be a folder.
  if (::stat(folder.c_str(), &st) != 0)
    return lastError();
  if (!S_ISDIR(st.st_mode))
    return std::make_error_code(std::errc::not_a_directory);
  return {};
}

}  // namespace qv
