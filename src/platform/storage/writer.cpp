/*
 * Runs posted jobs one at a time on a single thread, in posting order. One mutex guards the queue,
 * the flags and the outbox; wake_ tells the thread of work or stopping, and idle_ tells wait()
 * that nothing is queued or running.
 */
#include "platform/storage/writer.h"

#include <exception>

namespace qv {

// thread_ is the last member declared, so the state loop() uses exists before the thread starts.
Writer::Writer() : thread_([this] { loop(); }) {}

Writer::~Writer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void Writer::post(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void Writer::wait() {
  std::unique_lock lock(mutex_);
  // The queue is already empty while its last job runs, hence busy_.
  idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void Writer::report(LogLevel level, std::string text) {
  std::lock_guard lock(mutex_);
  outbox_.emplace_back(level, std::move(text));
}

void Writer::drainTo(Log& log) {
  std::vector<std::pair<LogLevel, std::string>> messages;
  {
    std::lock_guard lock(mutex_);
    // Swapped out so that the log is written without holding the lock.
    messages.swap(outbox_);
  }
  for (auto& [level, text] : messages)
    log.write(level, text);
}

void Writer::loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    // Pending work is finished before stopping: leaving the run never drops a save.
    if (jobs_.empty())
      return;
    auto job = std::move(jobs_.front());
    jobs_.pop_front();
    busy_ = true;
    // A job may call post() or report(), which take this same mutex.
    lock.unlock();
    try {
      job();
    } catch (const std::exception& e) {
      report(LogLevel::Error, std::string("storage writer: ") + e.what());
    }
    lock.lock();
    busy_ = false;
    if (jobs_.empty())
      idle_.notify_all();
  }
}

}  // namespace qv
