#pragma once
// One file replaced atomically and durably, with the previous good version
// kept beside it as a backup. A crash at any moment leaves the old contents
// or the new ones, never a mix: the new text goes to a temporary file in the
// same folder, is flushed, and only then renamed over the old one.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/core/log.h"
#include "platform/storage/file_ops.h"

namespace qv {

// Where messages go: the log on the main thread, the writer's outbox on its thread.
using StorageReport = std::function<void(LogLevel, std::string)>;
// Why a file's text cannot be trusted, or an empty string when it can.
using StorageValidate = std::function<std::string(std::string_view)>;

class DurableFile {
 public:
  using Path = std::filesystem::path;
  // `label` names the file in messages ("save file").
  DurableFile(std::shared_ptr<FileOps> ops, Path path, std::string label, StorageValidate validate);

  // What a read met, for telling the player.
  struct ReadOutcome {
    bool damaged = false;          // a file was moved aside
    bool fromBackup = false;       // the text is the backup's
    bool finishedReplace = false;  // a replace killed between its steps was finished
  };
  // The good file's text, else the good backup's, else nothing. A replace
  // killed after its temporary file was flushed is finished first, when that
  // file is whole (it is newer than both); a part of one is dropped. A damaged
  // file (or anything else in its place) is moved aside (`.corrupt-<time>`)
  // and reported, so it is reported once.
  std::optional<std::string> read(const StorageReport& report, ReadOutcome* outcome = nullptr);
  // Why the text did not reach the disk durably (also reported), or nothing.
  std::error_code replace(std::string_view text, const StorageReport& report);
  // The file and its backup; no error when they are absent.
  bool remove(const StorageReport& report);

  const Path& path() const { return path_; }
  Path backupPath() const { return suffixed(".bak"); }
  Path tempPath() const { return suffixed(".tmp"); }

 private:
  Path suffixed(std::string_view suffix) const;
  std::error_code writeTemp(std::string_view text, const StorageReport& report);
  void finishInterruptedReplace(const StorageReport& report, ReadOutcome& met);
  // Keeps the current file as the backup when it is good, moves it aside when
  // it is not, so a damaged file never takes the backup's place.
  enum class Rotation { None, ToBackup, Failed };
  Rotation retireCurrent(const StorageReport& report, std::error_code& failure);
  std::error_code quarantine(const Path& file, const std::string& why, const StorageReport& report);
  std::string describe(const Path& file, std::string_view what, std::error_code ec) const;

  std::shared_ptr<FileOps> ops_;
  Path path_;
  std::string label_;
  StorageValidate validate_;
};

}  // namespace qv
