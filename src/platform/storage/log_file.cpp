#include "platform/storage/log_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace qv {

bool openLogFile(Log& log, FileOps& ops, const std::filesystem::path& folder, std::string& error,
                 std::size_t maxBytes) {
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
  struct Open {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file;
    std::size_t written = 0;
  };
  auto open = std::make_shared<Open>(Open{{raw, &std::fclose}});
  log.addSink([open, limit = maxBytes](LogLevel, std::string_view line) {
    if (open->written >= limit)
      return;
    std::FILE* f = open->file.get();
    // A failing press logged every frame would fill the disk; past the cap
    // one marker says so and stderr keeps the rest.
    if (open->written + line.size() + 1 > limit) {
      std::fprintf(f, "[the log reached %zu bytes; later lines are not kept here]\n", limit);
      open->written = limit;
    } else {
      std::fwrite(line.data(), 1, line.size(), f);
      std::fputc('\n', f);
      open->written += line.size() + 1;
    }
    // Flushed line by line: the last lines before a crash are the ones that matter.
    std::fflush(f);
  });
  return true;
}

}  // namespace qv
