/*
 * Scales a requested pulse by the player's intensity, then traces it and hands it to the backend.
 */
#include "platform/input/haptics.h"

#include <algorithm>

#include "platform/core/run.h"

namespace qv {

void Haptics::pulse(std::string_view kind, float strength, float seconds) {
  // A strength of 0.8 at intensity 0.5 is felt as 0.4; products above 1 are cut to 1.
  const float felt = std::clamp(strength * intensity, 0.0f, 1.0f);
  if (felt <= 0 || seconds <= 0)
    return;
  run_.trace().emit("haptic",
                    {{"kind", kind}, {"strength", double(felt)}, {"seconds", double(seconds)}});
  if (backend_)
    backend_->pulse(felt, seconds);
}

Haptics& installHaptics(Run& run, std::unique_ptr<HapticsBackend> backend) {
  if (Haptics* h = run.system<Haptics>()) {
    // Only a backend that was passed in replaces the current one, so a later call without one
    // keeps the device.
    if (backend)
      h->setBackend(std::move(backend));
    return *h;
  }
  if (!backend)
    backend = std::make_unique<SilentHaptics>();
  return run.addSystem(std::make_unique<Haptics>(run, std::move(backend)));
}

void hapticPulse(Run& run, std::string_view kind, float strength, float seconds) {
  if (Haptics* h = run.system<Haptics>())
    h->pulse(kind, strength, seconds);
}

}  // namespace qv
