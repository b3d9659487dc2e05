/*
 * Plays one pulse on both opened game controllers and haptic devices. Haptic devices are opened
 * once at construction and held until destruction, while controllers are looked up again at each
 * pulse. If the haptic subsystem fails to start, the device list stays empty and pulses reach
 * controllers only.
 */
#include <SDL.h>

#include <cmath>
#include <vector>

#include "platform/input/haptics.h"

namespace qv {

namespace {

class SdlHaptics : public HapticsBackend {
 public:
  SdlHaptics() {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0)
      return;
    initialised_ = true;
    // Controllers rumble through their own call; the rest (a phone's
    // vibrator) through the haptic API.
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
      SDL_Haptic* h = SDL_HapticOpen(i);
      if (!h)
        continue;
      if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0)
        devices_.push_back(h);
      else
        SDL_HapticClose(h);
    }
  }
  ~SdlHaptics() override {
    for (SDL_Haptic* h : devices_)
      SDL_HapticClose(h);
    // Balances only a successful init, after the devices are closed.
    if (initialised_)
      SDL_QuitSubSystem(SDL_INIT_HAPTIC);
  }

  void pulse(float strength, float seconds) override {
    const auto ms = Uint32(std::lround(seconds * 1000));
    // Scales 0 to 1 onto 16 bits: 0.5 gives 32767.5, rounded to 32768.
    const auto level = Uint16(std::lround(strength * 0xffff));
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (!SDL_IsGameController(i))
        continue;
      // Finds only controllers already opened elsewhere; others give null and are skipped.
      if (SDL_GameController* c =
              SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i)))
        SDL_GameControllerRumble(c, level, level, ms);
    }
    for (SDL_Haptic* h : devices_)
      SDL_HapticRumblePlay(h, strength, ms);
  }

 private:
  bool initialised_ = false;
  std::vector<SDL_Haptic*> devices_;
};

}  // namespace

std::unique_ptr<HapticsBackend> makeSdlHaptics() {
  return std::make_unique<SdlHaptics>();
}

}  // namespace qv
