#pragma once

#include <SDL.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/json_value.h"
#include "platform/input/controller_glyphs.h"
#include "platform/input/input_system.h"

namespace qv {

// What a key or a controller button does: an action presses the first
// active one of its buttons, the same Button the touch HUD's finger would
// press, so the components behind it see no difference.
struct InputAction {
  std::string name;
  std::vector<std::string> buttons;
};

// The keys held to walk, on the on-screen joystick's axes.
enum class WalkDirection : unsigned char { None, Forward, Backward, Left, Right };

class InputBindings {
 public:
  // Null when the key or button is bound to nothing.
  const InputAction* forKey(SDL_Scancode key) const;
  const InputAction* forButton(SDL_GameControllerButton button) const;
  const InputAction* action(std::string_view name) const;
  WalkDirection walkForKey(SDL_Scancode key) const;
  // The first key or button that fires an action, for a label beside its
  // button; SDL_SCANCODE_UNKNOWN / SDL_CONTROLLER_BUTTON_INVALID for none.
  SDL_Scancode keyFor(std::string_view action) const;
  SDL_GameControllerButton buttonFor(std::string_view action) const;
  const std::vector<InputAction>& actions() const { return actions_; }
  // What the key or button does in a menu instead of its action.
  MenuCommand menuForKey(SDL_Scancode key) const;
  MenuCommand menuForButton(SDL_GameControllerButton button) const;

  // The table's "actions", "keys", "controller", "walk" and "menu" objects;
  // a player's table read after the defaults replaces only what it names.
  // Unknown key, button, action or command names are reported under `file`
  // and skipped.
  void read(const JsonValue& table, const std::string& file, std::vector<std::string>& errors);

 private:
  int actionIndex(std::string_view name) const;

  std::vector<InputAction> actions_;
  std::vector<std::pair<SDL_Scancode, int>> keys_;
  std::vector<std::pair<SDL_GameControllerButton, int>> buttons_;
  std::vector<std::pair<SDL_Scancode, WalkDirection>> walkKeys_;
  std::vector<std::pair<SDL_Scancode, MenuCommand>> menuKeys_;
  std::vector<std::pair<SDL_GameControllerButton, MenuCommand>> menuButtons_;
};

// A controller button as the pad shows it ("Ａ", "LB"); empty for none.
std::string controllerGlyph(SDL_GameControllerButton button);

}  // namespace qv
