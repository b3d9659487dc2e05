#include "platform/input/detail/sdl_input_source.h"

#include <algorithm>
#include <cmath>

#include "platform/input/input_system.h"

namespace qv {

namespace {

// Sint16 reaches -32768, which divided by 32767 falls just below -1; the clamp brings it back to
// exactly -1.
float axisValue(Sint16 raw) {
  return std::clamp(raw / 32767.0f, -1.0f, 1.0f);
}

// Shortens without lengthening: (1, 1) has length 1.414 and becomes about (0.707, 0.707), while a
// half-pushed stick keeps its value. A zero vector skips the division.
Vec2 clampLength(Vec2 v) {
  float length = v.length();
  return length > 1 ? v / length : v;
}

bool sdlHoldsFinger(SDL_TouchID device, SDL_FingerID finger) {
  int count = SDL_GetNumTouchFingers(device);
  for (int i = 0; i < count; ++i) {
    const SDL_Finger* f = SDL_GetTouchFinger(device, i);
    if (f && f->id == finger)
      return true;
  }
  return false;
}

}  // namespace

// SDL starts with text input on, which raises a phone's on-screen keyboard;
// no screen of the game takes typed text.
SdlInputSource::SdlInputSource(InputSystem& input) : input_(input) {
  fingerHeld = &sdlHoldsFinger;
  SDL_StopTextInput();
}

SdlInputSource::~SdlInputSource() {
  for (SDL_GameController* c : controllers_)
    SDL_GameControllerClose(c);
}

void SdlInputSource::handleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      handleFinger(event.tfinger);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      handleMouseButton(event.button);
      break;
    case SDL_MOUSEMOTION:
      handleMouseMotion(event.motion);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      handleKey(event.key);
      break;
    case SDL_CONTROLLERAXISMOTION:
      handleAxis(event.caxis);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      handleButton(event.cbutton);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      handleController(event.cdevice, true);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      handleController(event.cdevice, false);
      break;
    case SDL_WINDOWEVENT:
      handleWindow(event.window);
      break;
    default:
      break;
  }
}

// SDL gives touches as 0 to 1 from the top left. On a screen 800 pixels high, y 0.25 becomes (1 -
// 0.25) * 800 = 600 from the bottom.
Vec2 SdlInputSource::toPixels(float normalizedX, float normalizedY) const {
  return {normalizedX * float(input_.screenWidth()),
          (1 - normalizedY) * float(input_.screenHeight())};
}

// The event says window points; fingers of the same batch, and the UI, are
// in drawable pixels, which differ on a scaled screen.
void SdlInputSource::handleWindow(const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      measure(e.windowID);
      input_.setScreenSize(int(std::lround(float(e.data1) * pixelsPerPoint_.x)),
                           int(std::lround(float(e.data2) * pixelsPerPoint_.y)));
      break;
    // No lift reaches a window that lost the screen: a finger held on would
    // walk on, or press, when the game comes back.
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_MINIMIZED:
      releaseAll();
      break;
    default:
      break;
  }
}

void SdlInputSource::measure(Uint32 windowId) {
  SDL_Window* window = SDL_GetWindowFromID(windowId);
  if (!window)
    return;
  int points = 0, pointsHigh = 0, pixels = 0, pixelsHigh = 0;
  SDL_GetWindowSize(window, &points, &pointsHigh);
  SDL_GL_GetDrawableSize(window, &pixels, &pixelsHigh);
  if (points > 0 && pointsHigh > 0 && pixels > 0 && pixelsHigh > 0)
    pixelsPerPoint_ = {float(pixels) / float(points), float(pixelsHigh) / float(pointsHigh)};
}

// Cancelled, not lifted: a finger the game lost must not press what it was on.
void SdlInputSource::releaseAll() {
  for (const Finger& f : fingers_)
    input_.fingerCancel(f.id);
  fingers_.clear();
  if (mouseDown_) {
    mouseDown_ = false;
    input_.fingerCancel(kMouseFinger);
  }
}

void SdlInputSource::dropVanishedFingers() {
  std::erase_if(fingers_, [this](const Finger& f) {
    if (fingerHeld(f.device, f.finger))
      return false;
    input_.fingerCancel(f.id);
    return true;
  });
}

Vec2 SdlInputSource::windowToPixels(Uint32 windowId, int x, int y) {
  measure(windowId);
  return {float(x) * pixelsPerPoint_.x,
          float(input_.screenHeight()) - float(y) * pixelsPerPoint_.y};
}

// SDL's finger ids are large and per device; the game wants small ids that
// stay with one finger from landing to lifting, the lowest free one first.
int SdlInputSource::fingerId(SDL_TouchID device, SDL_FingerID finger, bool create) {
  for (const Finger& f : fingers_) {
    if (f.device == device && f.finger == finger)
      return f.id;
  }
  // A move or lift of a finger whose landing was not recorded gets -1, and handleFinger drops it.
  if (!create)
    return -1;
  // With ids 0 and 2 held, the search stops at 1. The list holds the fingers now down, so trying
  // each number in turn stays cheap.
  int id = 0;
  while (
      std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; }))
    ++id;
  fingers_.push_back({device, finger, id});
  return id;
}

void SdlInputSource::handleFinger(const SDL_TouchFingerEvent& e) {
  // The mouse's own echo as a touch; the mouse is handled as itself.
  if (e.touchId == SDL_MOUSE_TOUCHID)
    return;
  Vec2 at = toPixels(e.x, e.y);
  int id = fingerId(e.touchId, e.fingerId, e.type == SDL_FINGERDOWN);
  if (id < 0)
    return;
  if (e.type == SDL_FINGERDOWN) {
    input_.fingerDown(id, at);
  } else if (e.type == SDL_FINGERMOTION) {
    input_.fingerMove(id, at);
  } else {
    input_.fingerUp(id, at);
    // The entry goes after the lift has been passed on; from then on the id is free for the next
    // finger to land.
    std::erase_if(fingers_, [id](const Finger& f) { return f.id == id; });
  }
}

void SdlInputSource::setPointerCaptured(bool captured) {
  // A repeated call must not land the look finger twice or lift it twice.
  if (captured == captured_)
    return;
  captured_ = captured;
  // A press held when capture starts is cancelled, not lifted. With mouseDown_ cleared, the later
  // button release sends nothing.
  if (mouseDown_) {
    mouseDown_ = false;
    input_.fingerCancel(kMouseFinger);
  }
  // The look finger lands where the touch HUD's look area is.
  if (captured) {
    mouseLookPosition_ = input_.lookLanding();
    input_.fingerDown(kMouseLookFinger, mouseLookPosition_);
  } else {
    input_.fingerUp(kMouseLookFinger, mouseLookPosition_);
  }
}

std::vector<const InputAction*> SdlInputSource::takeFiredActions() {
  std::vector<const InputAction*> fired;
  fired.swap(fired_);
  return fired;
}

// Either argument may be empty: a null action or MenuCommand::None. An action without buttons
// skips pressBound but is still queued, which is how takeFiredActions can report actions that
// press no HUD button.
void SdlInputSource::fire(const InputAction* action, MenuCommand menu) {
  if ((action && !action->buttons.empty()) || menu != MenuCommand::None)
    input_.pressBound(action ? action->buttons : std::vector<std::string>{}, menu);
  if (action)
    fired_.push_back(action);
}

void SdlInputSource::release(const InputAction* action) {
  if (action && !action->buttons.empty())
    input_.releaseBound(action->buttons);
}

void SdlInputSource::handleButton(const SDL_ControllerButtonEvent& e) {
  input_.deviceUsed();
  input_.keysUsed();
  controllerLast_ = true;
  auto button = static_cast<SDL_GameControllerButton>(e.button);
  if (e.type == SDL_CONTROLLERBUTTONDOWN &&
      input_.awaitedBinding() == InputSystem::Capture::Button) {
    input_.bindingPressed(SDL_GameControllerGetStringForButton(button));
    return;
  }
  if (e.type == SDL_CONTROLLERBUTTONUP)
    release(bindings_.forButton(button));
  else
    fire(bindings_.forButton(button), bindings_.menuForButton(button));
}

// Touch screens also send every finger as mouse events; counting those
// would turn each finger into two touches.
void SdlInputSource::handleMouseButton(const SDL_MouseButtonEvent& e) {
  if (e.which == SDL_TOUCH_MOUSEID)
    return;
  input_.deviceUsed();
  if (e.button != SDL_BUTTON_LEFT || captured_)
    return;
  Vec2 at = windowToPixels(e.windowID, e.x, e.y);
  if (e.type == SDL_MOUSEBUTTONDOWN && !mouseDown_) {
    mouseDown_ = true;
    input_.fingerDown(kMouseFinger, at);
  } else if (e.type == SDL_MOUSEBUTTONUP && mouseDown_) {
    mouseDown_ = false;
    input_.fingerUp(kMouseFinger, at);
  }
}

void SdlInputSource::handleMouseMotion(const SDL_MouseMotionEvent& e) {
  if (e.which == SDL_TOUCH_MOUSEID)
    return;
  input_.deviceUsed();
  // Relative motion has y growing downwards; the screen's grows upwards.
  if (captured_) {
    measure(e.windowID);
    mouseLookPosition_ +=
        Vec2{float(e.xrel) * pixelsPerPoint_.x, -float(e.yrel) * pixelsPerPoint_.y};
    input_.fingerMove(kMouseLookFinger, mouseLookPosition_);
    return;
  }
  if (!mouseDown_)
    return;
  input_.fingerMove(kMouseFinger, windowToPixels(e.windowID, e.x, e.y));
}

void SdlInputSource::handleKey(const SDL_KeyboardEvent& e) {
  input_.deviceUsed();
  controllerLast_ = false;
  bool down = e.type == SDL_KEYDOWN;
  SDL_Scancode key = e.keysym.scancode;
  if (down && !e.repeat && input_.awaitedBinding() == InputSystem::Capture::Key) {
    input_.bindingPressed(SDL_GetScancodeName(key));
    return;
  }
  if (down && !e.repeat) {
    input_.keysUsed();
    fire(bindings_.forKey(key), bindings_.menuForKey(key));
  } else if (!down) {
    release(bindings_.forKey(key));
  }
  switch (bindings_.walkForKey(key)) {
    case WalkDirection::Forward:
      keys_[kUp] = down;
      break;
    case WalkDirection::Backward:
      keys_[kDown] = down;
      break;
    case WalkDirection::Left:
      keys_[kLeft] = down;
      break;
    case WalkDirection::Right:
      keys_[kRight] = down;
      break;
    case WalkDirection::None:
      break;
  }
}

// SDL's stick y grows downwards; the joystick's grows upwards.
void SdlInputSource::handleAxis(const SDL_ControllerAxisEvent& e) {
  float v = axisValue(e.value);
  // Drift inside the dead zone must not count as the player using a device. The raw value is still
  // stored below; the dead zone is applied when pump reads it.
  if (std::abs(v) >= stickDeadZone)
    input_.deviceUsed();
  switch (e.axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      leftStick_.x = v;
      break;
    case SDL_CONTROLLER_AXIS_LEFTY:
      leftStick_.y = -v;
      break;
    case SDL_CONTROLLER_AXIS_RIGHTX:
      rightStick_.x = v;
      break;
    case SDL_CONTROLLER_AXIS_RIGHTY:
      rightStick_.y = -v;
      break;
    default:
      break;
  }
}

void SdlInputSource::handleController(const SDL_ControllerDeviceEvent& e, bool added) {
  if (added) {
    // For an added device `which` is the device index, else the instance id.
    if (SDL_GameController* c = SDL_GameControllerOpen(e.which))
      controllers_.push_back(c);
    return;
  }
  SDL_GameController* gone = SDL_GameControllerFromInstanceID(e.which);
  // Closes the controller just when it was in our list, so the destructor cannot close it a second
  // time.
  if (gone && std::erase(controllers_, gone) > 0)
    SDL_GameControllerClose(gone);
  // An unplugged controller sends no centring event; without this a stick held at that moment
  // would keep walking or looking.
  leftStick_ = rightStick_ = {};
}

// Tests the length of the whole vector, not each axis: with the default 0.2, (0.15, 0.15) has
// length 0.212 and passes. What passes is not rescaled.
Vec2 SdlInputSource::deadZoned(Vec2 v) const {
  return v.length() < stickDeadZone ? Vec2{} : v;
}

void SdlInputSource::pump(float unscaledSeconds) {
  dropVanishedFingers();
  Vec2 keys{float(keys_[kRight]) - float(keys_[kLeft]), float(keys_[kUp]) - float(keys_[kDown])};
  input_.setDeviceStick(clampLength(keys + deadZoned(leftStick_)));
  pumpLook(unscaledSeconds);
  pumpMenuStick(unscaledSeconds);
}

// The stick's stronger axis is the direction; a menu sees a held stick as
// a key that repeats.
void SdlInputSource::pumpMenuStick(float seconds) {
  Vec2 s = leftStick_;
  MenuCommand command = MenuCommand::None;
  if (std::max(std::abs(s.x), std::abs(s.y)) >= menuStickThreshold) {
    // A perfect diagonal goes to the vertical direction, because x must be strictly stronger.
    if (std::abs(s.x) > std::abs(s.y))
      command = s.x > 0 ? MenuCommand::Right : MenuCommand::Left;
    else
      command = s.y > 0 ? MenuCommand::Up : MenuCommand::Down;
  }
  if (command == MenuCommand::None) {
    // Forgetting the direction at the centre lets the next push step at once instead of waiting
    // out the repeat.
    stickCommand_ = command;
    return;
  }
  input_.keysUsed();
  // A new direction, even without passing the centre, counts as a fresh press and restarts the
  // long delay.
  if (command != stickCommand_) {
    stickCommand_ = command;
    stickRepeatIn_ = menuRepeatDelay;
    input_.pressBound({}, command);
    return;
  }
  stickRepeatIn_ -= seconds;
  if (stickRepeatIn_ <= 0) {
    // Adding keeps the overshoot: at -0.01 the next wait is 0.14 s, so uneven frames do not slow
    // the repeat. One call sends at most one step.
    stickRepeatIn_ += menuRepeatInterval;
    input_.pressBound({}, command);
  }
}

// The right stick drags a finger that lands in the middle of the look half.
void SdlInputSource::pumpLook(float seconds) {
  Vec2 look = deadZoned(rightStick_);
  // The exact comparison works because deadZoned returns a plain zero vector inside the dead zone.
  bool deflected = !(look == Vec2{});
  if (deflected && !lookDown_) {
    lookDown_ = true;
    lookPosition_ = input_.lookLanding();
    input_.fingerDown(kLookFinger, lookPosition_);
  } else if (deflected) {
    // At full deflection and the default speed, a frame of 1/60 s moves the finger 900 / 60 = 15
    // pixels.
    lookPosition_ += look * (lookSpeed * seconds);
    input_.fingerMove(kLookFinger, lookPosition_);
  } else if (lookDown_) {
    lookDown_ = false;
    input_.fingerUp(kLookFinger, lookPosition_);
  }
}

}  // namespace qv
