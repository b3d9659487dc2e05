#pragma once
// Pulses the player feels: a controller's rumble, a phone's vibration. The
// game asks for a pulse by what it is ("catch", "attack", "close call",
// "heartbeat") with a strength in [0, 1]; the player's intensity scales it
// and 0 sends nothing. Every pulse sent is a `haptic` trace event, so tests
// and testers see them whatever the device.

#include <memory>
#include <string_view>

#include "platform/core/system.h"

namespace qv {

class Run;

// What reaches the hardware; `strength` in (0, 1].
class HapticsBackend {
 public:
  virtual ~HapticsBackend() = default;
  virtual void pulse(float strength, float seconds) = 0;
};

// For tests and machines without a device: the pulses are only traced.
class SilentHaptics : public HapticsBackend {
 public:
  void pulse(float, float) override {}
};

// Every open game controller's rumble, and each other device that has a
// rumble through SDL's haptic API (a phone's vibrator).
std::unique_ptr<HapticsBackend> makeSdlHaptics();

class Haptics : public System {
 public:
  explicit Haptics(Run& run, std::unique_ptr<HapticsBackend> backend)
      : run_(run), backend_(std::move(backend)) {}

  // The player's factor on every pulse; 0 turns them off.
  float intensity = 0;

  void pulse(std::string_view kind, float strength, float seconds);
  void setBackend(std::unique_ptr<HapticsBackend> backend) { backend_ = std::move(backend); }

 private:
  Run& run_;
  std::unique_ptr<HapticsBackend> backend_;
};

// A silent one unless a backend is given; an installed one is kept.
Haptics& installHaptics(Run& run, std::unique_ptr<HapticsBackend> backend = nullptr);

// Asks the run's haptics, if it has any, for a pulse.
void hapticPulse(Run& run, std::string_view kind, float strength, float seconds);

}  // namespace qv
