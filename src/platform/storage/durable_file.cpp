/*
 * Keeps one file under up to three names: the file itself, a `.bak` beside it and a `.tmp` that
 * new text is written to. A replace writes and flushes the `.tmp`, moves a good current file to
 * `.bak`, renames the `.tmp` into place and flushes the folder. A read first finishes a replace
 * that stopped before its last rename, then tries the file and the backup in turn. Both paths
 * share retireCurrent, which judges the current file with the validator, and quarantine, which
 * moves a damaged one aside.
 */
#include "platform/storage/durable_file.h"

#include <ctime>

namespace qv {

namespace {
// The stamp is 16 characters with no separator a file name would refuse, so it fits the 32-byte
// buffer with its terminator.
std::string utcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &tm);
  return text;
}
}  // namespace

DurableFile::DurableFile(std::shared_ptr<FileOps> ops, Path path, std::string label,
                         StorageValidate validate)
    : ops_(std::move(ops)),
      path_(std::move(path)),
      label_(std::move(label)),
      validate_(std::move(validate)) {}

// Appends to the whole name instead of swapping the extension: "a.json" gives "a.json.bak".
DurableFile::Path DurableFile::suffixed(std::string_view suffix) const {
  Path p = path_;
  p += std::string(suffix);
  return p;
}

std::string DurableFile::describe(const Path& file, std::string_view what,
                                  std::error_code ec) const {
  return label_ + " " + file.string() + ": " + std::string(what) + ": " + ec.message();
}

void DurableFile::finishInterruptedReplace(const StorageReport& report, ReadOutcome& met) {
  const Path temp = tempPath();
  std::string text;
  std::error_code ec = ops_->read(temp, text);
  if (isMissing(ec))
    return;
  // Only whole, sealed text is taken: a replace killed while writing it
  // leaves a part, which is dropped.
  std::string why = ec ? ec.message() : validate_(text);
  if (!why.empty()) {
    ops_->remove(temp);
    return;
  }
  // Flushed before either rename, so it is newer than the file and the backup.
  std::error_code failure;
  // The temporary file stays on failure, so a later read can try again; this read goes on with the
  // files as they are.
  if (retireCurrent(report, failure) == Rotation::Failed)
    return;
  // If this rename fails, a good current file is already the backup, so the read that called us
  // still finds it there.
  if ((ec = ops_->rename(temp, path_))) {
    report(LogLevel::Error, describe(temp, "cannot finish the interrupted save", ec));
    return;
  }
  ops_->flushFolder(path_.parent_path());
  met.finishedReplace = true;
  report(LogLevel::Warning, label_ + " " + path_.string() +
                                ": the save interrupted last time is complete; it is read");
}

std::optional<std::string> DurableFile::read(const StorageReport& report, ReadOutcome* outcome) {
  ReadOutcome ignored;
  ReadOutcome& met = outcome ? *outcome : ignored;
  // Cleared first, so a caller that reuses its outcome sees only what this read met.
  met = {};
  finishInterruptedReplace(report, met);
  for (const Path& candidate : {path_, backupPath()}) {
    std::string text;
    std::error_code ec = ops_->read(candidate, text);
    if (isMissing(ec))
      continue;
    // A refused path counts as damaged without validation, since there is no text to judge.
    if (isRefused(ec)) {
      met.damaged = true;
      quarantine(candidate, ec.message(), report);
      continue;
    }
    if (ec) {
      // Unreadable is not damaged: leave it where it is for the next try.
      report(LogLevel::Error, describe(candidate, "cannot read", ec));
      continue;
    }
    std::string why = validate_(text);
    if (why.empty()) {
      if (candidate != path_) {
        met.fromBackup = true;
        report(LogLevel::Warning, label_ + " " + path_.string() + ": reading the backup");
      }
      return text;
    }
    met.damaged = true;
    quarantine(candidate, why, report);
  }
  return std::nullopt;
}

std::error_code DurableFile::quarantine(const Path& file, const std::string& why,
                                        const StorageReport& report) {
  Path aside = file;
  aside += ".corrupt-" + utcStamp();
  // Two files damaged in the same second would get the same name, so a counter is added:
  // `.corrupt-<time>`, then `.corrupt-<time>-1`, `-2` and so on. The bound keeps the loop from
  // running on without end.
  for (int n = 1; ops_->exists(aside) && n < 1000; ++n) {
    aside = file;
    aside += ".corrupt-" + utcStamp() + "-" + std::to_string(n);
  }
  std::error_code ec = ops_->rename(file, aside);
  if (ec) {
    report(LogLevel::Error, describe(file, "damaged (" + why + ") and cannot be moved aside", ec));
    return ec;
  }
  report(LogLevel::Error,
         label_ + " " + file.string() + " is damaged (" + why + "); kept as " + aside.string());
  return {};
}

std::error_code DurableFile::writeTemp(std::string_view text, const StorageReport& report) {
  const Path temp = tempPath();
  int handle = -1;
  std::error_code ec = ops_->create(temp, handle);
  if (ec) {
    report(LogLevel::Error, describe(temp, "cannot create", ec));
    return ec;
  }
  ec = ops_->write(handle, text);
  std::string_view step = "cannot write";
  if (!ec) {
    ec = ops_->flush(handle);
    step = "cannot flush";
  }
  // Closed even after a failed write or flush, so the handle does not leak; a close error is
  // reported only when no earlier step failed.
  std::error_code closed = ops_->close(handle);
  if (!ec && closed) {
    ec = closed;
    step = "cannot close";
  }
  if (ec) {
    report(LogLevel::Error, describe(temp, step, ec) + "; the previous file is kept");
    ops_->remove(temp);
    return ec;
  }
  return {};
}

// None means the main name is free and there is nothing to put back, either because no file was
// there or because a damaged one was moved aside. `failure` is set to an error only with Failed.
DurableFile::Rotation DurableFile::retireCurrent(const StorageReport& report,
                                                 std::error_code& failure) {
  std::string current;
  std::error_code ec = ops_->read(path_, current);
  if (isMissing(ec))
    return Rotation::None;
  std::string why = isRefused(ec) ? ec.message() : "";
  if (ec && !isRefused(ec)) {
    // Cannot tell whether it is good: leave both files as they are.
    report(LogLevel::Error, describe(path_, "cannot read", ec) + "; the previous file is kept");
    failure = ec;
    return Rotation::Failed;
  }
  if (why.empty())
    why = validate_(current);
  if (!why.empty()) {
    failure = quarantine(path_, why, report);
    return failure ? Rotation::Failed : Rotation::None;
  }
  ec = ops_->rename(path_, backupPath());
  if (ec) {
    report(LogLevel::Error, describe(path_, "cannot keep as backup", ec));
    failure = ec;
    return Rotation::Failed;
  }
  return Rotation::ToBackup;
}

std::error_code DurableFile::replace(std::string_view text, const StorageReport& report) {
  const Path folder = path_.parent_path();
  std::error_code ec = ops_->createFolders(folder);
  if (ec) {
    report(LogLevel::Error, describe(folder, "cannot create the folder", ec));
    return ec;
  }
  if ((ec = writeTemp(text, report)))
    return ec;
  Rotation rotation = retireCurrent(report, ec);
  if (rotation == Rotation::Failed) {
    // Left in place, this whole and valid file would be taken by the next read as an interrupted
    // save, although the caller was told the write failed.
    ops_->remove(tempPath());
    return ec;
  }
  ec = ops_->rename(tempPath(), path_);
  if (ec) {
    report(LogLevel::Error, describe(path_, "cannot replace", ec) + "; the previous file is kept");
    // Without a main file the backup is read anyway; putting it back is tidier.
    if (rotation == Rotation::ToBackup)
      ops_->rename(backupPath(), path_);
    ops_->remove(tempPath());
    return ec;
  }
  ec = ops_->flushFolder(folder);
  // The new text is already in place here, so nothing is rolled back; the error only says that the
  // renames may not be on disk yet.
  if (ec) {
    report(LogLevel::Error, describe(folder, "cannot flush the folder", ec) +
                                "; the new file may not survive a power loss");
    return ec;
  }
  return {};
}

bool DurableFile::remove(const StorageReport& report) {
  bool ok = true;
  // Backup first: a crash half way must not leave a backup that brings the file back.
  for (const Path& p : {backupPath(), path_, tempPath()}) {
    // A failure does not stop the loop, so the other files are still deleted. The temporary file
    // is included because the next read could otherwise install it as the main file.
    std::error_code ec = ops_->remove(p);
    if (ec && !isMissing(ec)) {
      report(LogLevel::Error, describe(p, "cannot delete", ec));
      ok = false;
    }
  }
  const Path folder = path_.parent_path();
  // The folder is absent when nothing was ever saved, and then there is no deletion to make
  // durable.
  if (ops_->exists(folder)) {
    std::error_code ec = ops_->flushFolder(folder);
    if (ec) {
      report(LogLevel::Error, describe(folder, "cannot flush the folder", ec));
      ok = false;
    }
  }
  return ok;
}

}  // namespace qv
