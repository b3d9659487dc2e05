#pragma once

#include <SDL.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/json_value.h"

namespace qv {

// What a key or a controller button does: an action presses the first
// active one of its buttons, the same Button the touch HUD's finger would
// press, so the components behind it see no difference.
struct InputAction {
  std::string name;
  std::vector<std::string> buttons;
};

class InputBindings {
 public:
  // Null when the key or button is bound to nothing.
  const InputAction* forKey(SDL_Scancode key) const;
  const InputAction* forButton(SDL_GameControllerButton button) const;

  // The table's "actions", "keys" and "controller" objects; a player's
  // table read after the defaults replaces only what it names. Unknown key,
  // button or action names are reported under `file` and skipped.
  void read(const JsonValue& table, const std::string& file, std::vector<std::string>& errors);

 private:
  int actionIndex(const std::string& name) const;

  std::vector<InputAction> actions_;
  std::vector<std::pair<SDL_Scancode, int>> keys_;
  std::vector<std::pair<SDL_GameControllerButton, int>> buttons_;
};

}  // namespace qv
