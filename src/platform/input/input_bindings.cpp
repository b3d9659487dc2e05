#include "platform/input/input_bindings.h"

#include <algorithm>

namespace qv {

namespace {

template <typename Code>
const InputAction* lookUp(const std::vector<std::pair<Code, int>>& table, Code code,
                          const std::vector<InputAction>& actions) {
  for (const auto& [bound, action] : table) {
    if (bound == code)
      return action < 0 ? nullptr : &actions[static_cast<std::size_t>(action)];
  }
  return nullptr;
}

template <typename Code>
void bind(std::vector<std::pair<Code, int>>& table, Code code, int action) {
  for (auto& entry : table) {
    if (entry.first == code) {
      entry.second = action;
      return;
    }
  }
  table.emplace_back(code, action);
}

}  // namespace

const InputAction* InputBindings::forKey(SDL_Scancode key) const {
  return lookUp(keys_, key, actions_);
}

const InputAction* InputBindings::forButton(SDL_GameControllerButton button) const {
  return lookUp(buttons_, button, actions_);
}

int InputBindings::actionIndex(const std::string& name) const {
  auto it = std::find_if(actions_.begin(), actions_.end(),
                         [&](const InputAction& a) { return a.name == name; });
  return it == actions_.end() ? -1 : int(it - actions_.begin());
}

void InputBindings::read(const JsonValue& table, const std::string& file,
                         std::vector<std::string>& errors) {
  auto fault = [&](int line, const std::string& text) {
    errors.push_back(file + ":" + std::to_string(line) + ": " + text);
  };
  if (const JsonValue* actions = table.get("actions")) {
    for (const JsonMember& m : actions->members) {
      InputAction action{m.key, {}};
      for (const JsonValue& path : m.value.items) {
        if (path.isString())
          action.buttons.push_back(path.string);
        else
          fault(path.line, "the action \"" + m.key + "\" lists " + path.describe());
      }
      int existing = actionIndex(m.key);
      if (existing < 0)
        actions_.push_back(std::move(action));
      else
        actions_[std::size_t(existing)] = std::move(action);
    }
  }
  // "" unbinds a key a default table bound.
  auto actionFor = [&](const JsonMember& m, int& out) {
    if (!m.value.isString()) {
      fault(m.value.line, "\"" + m.key + "\" is bound to " + m.value.describe());
      return false;
    }
    out = m.value.string.empty() ? -1 : actionIndex(m.value.string);
    if (out < 0 && !m.value.string.empty()) {
      fault(m.value.line, "no action \"" + m.value.string + "\"");
      return false;
    }
    return true;
  };
  if (const JsonValue* keys = table.get("keys")) {
    for (const JsonMember& m : keys->members) {
      SDL_Scancode key = SDL_GetScancodeFromName(m.key.c_str());
      int action = -1;
      if (key == SDL_SCANCODE_UNKNOWN)
        fault(m.value.line, "no key called \"" + m.key + "\"");
      else if (actionFor(m, action))
        bind(keys_, key, action);
    }
  }
  if (const JsonValue* buttons = table.get("controller")) {
    for (const JsonMember& m : buttons->members) {
      SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(m.key.c_str());
      int action = -1;
      if (button == SDL_CONTROLLER_BUTTON_INVALID)
        fault(m.value.line, "no controller button called \"" + m.key + "\"");
      else if (actionFor(m, action))
        bind(buttons_, button, action);
    }
  }
}

}  // namespace qv
