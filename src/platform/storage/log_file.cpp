#include "platform/storage/log_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace qv {

bool openLogFile(Log& log, FileOps& ops, const std::filesystem::path& folder, std::string& error) {
  if (std::error_code ec = ops.createFolders(folder)) {
    error = folder.string() + ": cannot create the folder: " + ec.message();
    return false;
  }
  const auto path = folder / kLogFileName;
  ops.rename(path, folder / "quorvale.previous.log");
  int fd =
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
  std::FILE* raw = fd < 0 ? nullptr : ::fdopen(fd, "a");
  if (!raw) {
    error = path.string() + ": cannot open: " + std::strerror(errno);
    if (fd >= 0)
      ::close(fd);
    return false;
  }
  // Shared by the sink, so the file stays open as long as the log can write to it.
  std::shared_ptr<std::FILE> file(raw, [](std::FILE* f) { std::fclose(f); });
  log.addSink([file](LogLevel, std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), file.get());
    std::fputc('\n', file.get());
    // Flushed line by line: the last lines before a crash are the ones that matter.
    std::fflush(file.get());
  });
  return true;
}

}  // namespace qv
