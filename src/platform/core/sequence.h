#pragma once
// Timed sequences: coroutines owned by a component. A sequence runs until its
// first co_await when started, then resumes once per frame at the earliest,
// after the frame's updates, when what it waits for is due.

#include <exception>
#include <utility>
#include "platform/core/coroutine.h"

namespace qv {

class Component;
class Run;

class Sequence {
 public:
  struct promise_type {
    // Scaled game time at which a `waitSeconds` is due; ignored by `nextFrame`.
    double wakeAt = 0;
    // Frame that suspended; a sequence never resumes in the frame it waited in.
    long long suspendedFrame = 0;
    bool nextFrameOnly = false;
    Run* run = nullptr;

    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Sequence& operator=(Sequence&& other) noexcept {
    if (this != &other) {
      if (handle_)
        handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() {
    if (handle_)
      handle_.destroy();
  }

  Handle release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

// Waits `seconds` of scaled time (it never ends while the time scale is 0).
struct WaitSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Waits until the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

inline WaitSeconds waitSeconds(double seconds) {
  return {seconds};
}
inline NextFrame nextFrame() {
  return {};
}

}  // namespace qv
