#pragma once
// The storage writer thread: runs the stores' disk work in the order it was
// handed over, so the frame never waits for the disk. Messages of that work
// wait in an outbox until the main thread moves them to the run's log (the
// log is the main thread's).

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/log.h"

namespace qv {

class Writer {
 public:
  Writer();
  ~Writer();
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  void post(std::function<void()> job);
  // Returns once every job posted so far has run.
  void wait();
  // For jobs: queues a message for the main thread.
  void report(LogLevel level, std::string text);
  // Main thread: moves the queued messages to `log`.
  void drainTo(Log& log);

 private:
  void loop();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> jobs_;
  bool busy_ = false;
  bool stopping_ = false;
  std::vector<std::pair<LogLevel, std::string>> outbox_;
  std::thread thread_;
};

}  // namespace qv
