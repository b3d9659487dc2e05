/*
 * Reads files below a content folder without following symbolic links inside it. A name is first
 * checked as text by isContentRelative, then openBeneath walks it one folder at a time from the
 * root's descriptor, and readOpened takes the bytes from the descriptor that results. Type and
 * size are checked on open descriptors, so the checks concern the very file being read. Fd closes
 * descriptors on early returns, and failures give a reason where the caller asked for one.
 */
#include "platform/core/content_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace qv {

namespace {

// Sole owner of a descriptor, with -1 for none; move-only, so no two objects close the same one.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0)
      ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd(Fd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  // Swaps instead of closing: the old descriptor goes to `other` and is closed when that object
  // dies.
  Fd& operator=(Fd&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }
  explicit operator bool() const { return fd_ >= 0; }

 private:
  int fd_;
};

std::string openFault(int error) {
  switch (error) {
    case ELOOP:
      return "a symbolic link";
    case ENOENT:
      return "missing";
    case ENOTDIR:
      return "not a folder";
    default:
      return std::strerror(error);
  }
}

// `name` below `root`, every step opened relative to the folder before it
// with O_NOFOLLOW. O_NONBLOCK: opening a FIFO must not wait for a writer.
Fd openBeneath(const std::filesystem::path& root, const std::filesystem::path& name,
               std::string& why) {
  Fd dir(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir) {
    why = "the content folder cannot be opened: " + openFault(errno);
    return Fd();
  }
  // Drops empty and "." steps, so "a/./b/" becomes "a", "b".
  std::vector<std::string> parts;
  for (const auto& part : name) {
    if (!part.empty() && part != ".")
      parts.push_back(part.string());
  }
  if (parts.empty()) {
    why = "not a file name";
    return Fd();
  }
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    Fd next(::openat(dir.get(), parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!next) {
      // Kept because fstatat below may overwrite errno.
      int error = errno;
      struct stat st;
      // O_NOFOLLOW with O_DIRECTORY says ENOTDIR for a link to a folder.
      bool link = ::fstatat(dir.get(), parts[i].c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                  S_ISLNK(st.st_mode);
      why = "the folder \"" + parts[i] + "\" is " + (link ? "a symbolic link" : openFault(error));
      return Fd();
    }
    // The parent folder's descriptor moves into `next` and closes at the end of this pass.
    dir = std::move(next);
  }
  Fd file(
      ::openat(dir.get(), parts.back().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!file)
    why = openFault(errno);
  return file;
}

// The whole of an opened file, if it is a regular one of at most `maxBytes`.
template <class Bytes>
bool readOpened(const Fd& fd, Bytes& out, std::string* whyOut, std::size_t maxBytes) {
  auto refuse = [&](std::string reason) {
    out.clear();
    if (whyOut)
      *whyOut = std::move(reason);
    return false;
  };
  struct stat st;
  if (::fstat(fd.get(), &st) != 0)
    return refuse(std::strerror(errno));
  if (!S_ISREG(st.st_mode))
    return refuse("not a regular file");
  if (std::size_t(st.st_size) > maxBytes)
    return refuse("larger than " + std::to_string(maxBytes) + " bytes");
  // The reported size is only a first guess; the loop reads until end of file.
  out.resize(std::size_t(st.st_size));
  std::size_t got = 0;
  // One byte past the limit tells a file that grew while we read it.
  for (;;) {
    if (got == out.size()) {
      if (got > maxBytes)
        return refuse("larger than " + std::to_string(maxBytes) + " bytes");
      // With a limit of 100, a 10-byte file grows the buffer to 101: end of file then trims it to
      // 10, while filling all 101 proves it too large.
      out.resize(got + std::min<std::size_t>(maxBytes + 1 - got, 65536));
    }
    ssize_t n = ::read(fd.get(), reinterpret_cast<char*>(out.data()) + got, out.size() - got);
    if (n < 0) {
      if (errno == EINTR)
        continue;
      return refuse(std::strerror(errno));
    }
    if (n == 0)
      break;
    got += std::size_t(n);
  }
  out.resize(got);
  return true;
}

template <class Bytes>
bool readWhole(const std::filesystem::path& root, const std::filesystem::path& name, Bytes& out,
               std::string* whyOut, std::size_t maxBytes) {
  out.clear();
  // The reason for a name that fails the text check; openBeneath replaces it when it fails itself.
  std::string why = "not a path inside the content folder";
  Fd fd = isContentRelative(name) ? openBeneath(root, name, why) : Fd();
  if (!fd) {
    if (whyOut)
      *whyOut = std::move(why);
    return false;
  }
  return readOpened(fd, out, whyOut, maxBytes);
}

}  // namespace

// Judges the text alone and touches no disk. Any ".." step is refused, even in "a/../b", which
// would stay inside.
bool isContentRelative(const std::filesystem::path& name) {
  if (name.empty() || name.is_absolute() || name.has_root_name() || name.has_root_directory())
    return false;
  for (const auto& part : name) {
    if (part == "..")
      return false;
  }
  return true;
}

// For a single name without folders; the leading dot rule also refuses "." and "..".
bool isPlainContentName(std::string_view name) {
  if (name.empty() || name.front() == '.')
    return false;
  for (char c : name) {
    if (c == '/' || c == '\\' || c == '\0' || c == ':')
      return false;
  }
  return isContentRelative(name);
}

bool readContentFile(const std::filesystem::path& root, const std::filesystem::path& name,
                     std::string& out, std::string* why, std::size_t maxBytes) {
  return readWhole(root, name, out, why, maxBytes);
}

bool readContentFile(const std::filesystem::path& root, const std::filesystem::path& name,
                     std::vector<std::uint8_t>& out, std::string* why, std::size_t maxBytes) {
  return readWhole(root, name, out, why, maxBytes);
}

bool isReadableContentFile(const std::filesystem::path& root, const std::filesystem::path& name,
                           std::string* whyOut) {
  std::string why = "not a path inside the content folder";
  Fd fd = isContentRelative(name) ? openBeneath(root, name, why) : Fd();
  struct stat st;
  if (fd && (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))) {
    why = "not a regular file";
    // Replacing `fd` closes the file and makes the result false.
    fd = Fd();
  }
  if (!fd && whyOut)
    *whyOut = std::move(why);
  return bool(fd);
}

// The caller must fclose the result. Only the last step of the path is barred from being a link,
// as O_NOFOLLOW looks no further.
std::FILE* openRegularFile(const std::filesystem::path& file, std::string* why) {
  Fd fd(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat st;
  if (!fd) {
    if (why)
      *why = openFault(errno);
    return nullptr;
  }
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    if (why)
      *why = "not a regular file";
    return nullptr;
  }
  ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
  std::FILE* f = ::fdopen(fd.get(), "rb");
  // The stream now owns the descriptor; without the release, Fd would close it under the stream.
  if (f)
    fd.release();
  else if (why)
    *why = std::strerror(errno);
  return f;
}

// Unlike the content readers above, follows links and gives no reason; `out` is empty on failure.
bool readTextFile(const std::filesystem::path& path, std::string& out) {
  out.clear();
  Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  return fd && readOpened(fd, out, nullptr, kMaxContentFileBytes);
}

}  // namespace qv
