#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace qv {

enum class LogLevel { Debug, Info, Warning, Error };

// The run's log. Lines go to the sinks (stderr by default, the log file once
// storage opens it) and the newest are kept for tests and the linter.
class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  void debug(std::string_view text) { write(LogLevel::Debug, text); }
  void info(std::string_view text) { write(LogLevel::Info, text); }
  void warning(std::string_view text) { write(LogLevel::Warning, text); }
  void error(std::string_view text) { write(LogLevel::Error, text); }
  // Reports a content fault once per `key`, however often it is met.
  void errorOnce(std::string_view key, std::string_view text);

  void write(LogLevel level, std::string_view text);
  void addSink(Sink sink) { sinks_.push_back(std::move(sink)); }
  void setEcho(bool echo) { echo_ = echo; }
  void setMinimumEchoLevel(LogLevel level) { minimumEcho_ = level; }

  const std::vector<std::string>& lines() const { return lines_; }
  bool contains(std::string_view fragment) const;
  void clearLines() { lines_.clear(); }

 private:
  std::vector<Sink> sinks_;
  std::vector<std::string> lines_;
  std::unordered_set<std::string> reported_;
  bool echo_ = true;
  LogLevel minimumEcho_ = LogLevel::Debug;
};

}  // namespace qv
