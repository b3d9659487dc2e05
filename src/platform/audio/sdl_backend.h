#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/audio_backend.h"

namespace qv {

class Log;

// Mixes the audible voices on the main thread at the end of each frame and
// queues the result on an SDL output device, a few frames ahead of the
// speaker. Only the windowed game opens one.
class SdlBackend : public AudioBackend {
 public:
  SdlBackend() = default;
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  // False (and logged) when no device opens; the backend then stays silent.
  bool open(Log& log);
  bool isOpen() const { return device_ != 0; }
  int outputRate() const { return rate_; }

  void mix(std::span<Voice* const> audible, double seconds) override;
  void setPaused(bool paused) override;
  bool isPaused() const { return paused_; }
  // Sound queued on the device and not yet played.
  double queuedSeconds() const;

 private:
  void keepQueueFilled();

  std::uint32_t device_ = 0;
  int rate_ = 0;
  double carry_ = 0;  // the fraction of a sample a frame's time leaves over
  bool paused_ = false;
  std::vector<float> buffer_;
};

}  // namespace qv
