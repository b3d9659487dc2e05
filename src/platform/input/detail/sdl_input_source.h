#pragma once

#include <SDL.h>

#include <functional>
#include <vector>

#include "platform/core/math.h"
#include "platform/input/detail/input_bindings.h"
#include "platform/input/input_system.h"
#include "platform/input/touch.h"

namespace qv {

// Feeds SDL's events into the input system: fingers of a touch screen, the
// mouse as one finger, the walking keys and a controller's left stick on the
// on-screen joystick, the right stick as a look finger on the right half;
// keys, buttons and the left stick also step through menus.
// The window's loop calls handleEvent for every polled event, then pump once
// per frame before the frame runs. Needs no window: tests feed it events.
class SdlInputSource {
 public:
  // Finger ids of the mouse and of the right stick's look finger; real
  // fingers count up from 0.
  static constexpr int kMouseFinger = InputSystem::kMouseFinger;
  static constexpr int kLookFinger = InputSystem::kFirstLookFinger;
  static constexpr int kMouseLookFinger = InputSystem::kFirstLookFinger + 1;

  explicit SdlInputSource(InputSystem& input);
  ~SdlInputSource();
  SdlInputSource(const SdlInputSource&) = delete;
  SdlInputSource& operator=(const SdlInputSource&) = delete;

  void handleEvent(const SDL_Event& event);
  // Once per frame: the joystick from keys and sticks, the look finger.
  void pump(float unscaledSeconds);

  // Keys and controller buttons press the HUD's buttons through these.
  void setBindings(InputBindings bindings) { bindings_ = std::move(bindings); }
  const InputBindings& bindings() const { return bindings_; }

  // While the game has the pointer, the mouse looks (its motion drags a
  // look finger) and its buttons press nothing.
  void setPointerCaptured(bool captured);
  bool pointerCaptured() const { return captured_; }
  // The last key-like press came from a controller, not the keyboard.
  bool controllerLast() const { return controllerLast_; }

  // The actions keys and buttons fired since the last call, for the ones the
  // window handles itself (the pause menu, releasing the pointer).
  std::vector<const InputAction*> takeFiredActions();

  // Whether the touch device still holds a finger; SDL's own finger list by
  // default. A finger it no longer holds is let go: a compositor may cancel
  // a touch (an edge swipe of the phone's shell) without a lift to say so.
  std::function<bool(SDL_TouchID, SDL_FingerID)> fingerHeld;

  // Drawable pixels per window point, when no window can be asked (tests);
  // events of a real window measure it themselves.
  void setPixelsPerPoint(Vec2 scale) { pixelsPerPoint_ = scale; }

  // Pixels per second the look finger travels at full right-stick deflection.
  float lookSpeed = 900;
  // Controller sticks drift; below this deflection they read as centred.
  float stickDeadZone = 0.2f;
  // A left stick held past menuStickThreshold steps through a menu once,
  // again after menuRepeatDelay seconds, then every menuRepeatInterval.
  float menuStickThreshold = 0.6f;
  float menuRepeatDelay = 0.4f;
  float menuRepeatInterval = 0.15f;

 private:
  struct Finger {
    SDL_TouchID device;
    SDL_FingerID finger;
    int id;
  };
  enum Key { kUp, kDown, kLeft, kRight, kKeyCount };

  void handleFinger(const SDL_TouchFingerEvent& e);
  void handleWindow(const SDL_WindowEvent& e);
  void releaseAll();
  void dropVanishedFingers();
  void measure(Uint32 windowId);
  void handleMouseButton(const SDL_MouseButtonEvent& e);
  void handleMouseMotion(const SDL_MouseMotionEvent& e);
  void handleKey(const SDL_KeyboardEvent& e);
  void handleAxis(const SDL_ControllerAxisEvent& e);
  void handleButton(const SDL_ControllerButtonEvent& e);
  void fire(const InputAction* action, MenuCommand menu);
  void release(const InputAction* action);
  void pumpMenuStick(float seconds);
  void handleController(const SDL_ControllerDeviceEvent& e, bool added);
  Vec2 toPixels(float normalizedX, float normalizedY) const;
  Vec2 windowToPixels(Uint32 windowId, int x, int y);
  int fingerId(SDL_TouchID device, SDL_FingerID finger, bool create);
  Vec2 deadZoned(Vec2 v) const;
  void pumpLook(float seconds);

  InputSystem& input_;
  std::vector<Finger> fingers_;
  bool keys_[kKeyCount] = {};
  Vec2 leftStick_;
  Vec2 rightStick_;
  bool mouseDown_ = false;
  bool lookDown_ = false;
  Vec2 lookPosition_;
  std::vector<SDL_GameController*> controllers_;
  InputBindings bindings_;
  std::vector<const InputAction*> fired_;
  bool captured_ = false;
  bool controllerLast_ = false;
  Vec2 mouseLookPosition_;
  MenuCommand stickCommand_ = MenuCommand::None;
  float stickRepeatIn_ = 0;
  Vec2 pixelsPerPoint_{1, 1};
};

}  // namespace qv
