/*
 * Gives each line its level's prefix, echoes it to stderr if the level is high enough, hands it to
 * every sink whatever the echo settings, and keeps it in memory.
 */
#include "platform/core/log.h"

namespace qv {

namespace {
const char* prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "";
    case LogLevel::Info:
      return "info: ";
    case LogLevel::Warning:
      return "warning: ";
    case LogLevel::Error:
      return "error: ";
  }
  return "";
}
// Keeps a long run's memory bounded; tests look at the recent lines.
constexpr std::size_t kKeptLines = 4096;
}  // namespace

void Log::write(LogLevel level, std::string_view text) {
  std::string line = std::string(prefix(level)) + std::string(text);
  if (echo_ && level >= minimumEcho_)
    std::fprintf(stderr, "%s\n", line.c_str());
  for (auto& sink : sinks_)
    sink(level, line);
  // Dropping the oldest 2048 at once means the remaining lines are shifted once in 2048 writes,
  // not on each.
  if (lines_.size() >= kKeptLines)
    lines_.erase(lines_.begin(), lines_.begin() + kKeptLines / 2);
  lines_.push_back(std::move(line));
}

// A repeated key writes nothing, even when its text differs.
void Log::errorOnce(std::string_view key, std::string_view text) {
  if (reported_.emplace(key).second)
    error(text);
}

bool Log::contains(std::string_view fragment) const {
  for (const auto& l : lines_) {
    if (l.find(fragment) != std::string::npos)
      return true;
  }
  return false;
}

}  // namespace qv
