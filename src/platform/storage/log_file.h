#pragma once
// The run's log on disk, in the state home: this run's lines in
// `quorvale.log`, the previous run's kept as `quorvale.previous.log`.

#include <cstddef>
#include <filesystem>
#include <string>

#include "platform/core/log.h"
#include "platform/storage/file_ops.h"

namespace qv {

inline constexpr const char* kLogFileName = "quorvale.log";
// Far above a run's worth of lines; a fault logged every frame stops there.
inline constexpr std::size_t kMaxLogFileBytes = std::size_t(8) << 20;

// Adds a sink writing every line to the file, up to `maxBytes` and a marker
// line. False, with `error` set, when the file cannot be opened (the run goes
// on logging to stderr).
bool openLogFile(Log& log, FileOps& ops, const std::filesystem::path& folder, std::string& error,
                 std::size_t maxBytes = kMaxLogFileBytes);

}  // namespace qv
