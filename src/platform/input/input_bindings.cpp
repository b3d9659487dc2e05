/*
 * Reads JSON tables into lists that map keys and controller buttons to actions, walking directions
 * and menu commands, and answers lookups in them. Keys and buttons store an action's index in
 * actions_, so read() takes the actions before the sections that refer to them. It can run again
 * to lay another table over the earlier one. An index of -1 or a None value is a stored unbinding,
 * which lookups report just like a missing entry.
 */
#include "platform/input/detail/input_bindings.h"

#include <algorithm>
#include <array>
#include <optional>

namespace qv {

namespace {

// Points into the table, so the result holds only until the table next changes. Null means the
// code has no entry, which differs from an entry that says unbound.
template <typename Code, typename Value>
const Value* lookUp(const std::vector<std::pair<Code, Value>>& table, Code code) {
  for (const auto& [bound, value] : table) {
    if (bound == code)
      return &value;
  }
  return nullptr;
}

// Keeps one entry per code. A rebound code keeps its old place in the list, and that order decides
// which key keyFor names first.
template <typename Code, typename Value>
void bind(std::vector<std::pair<Code, Value>>& table, Code code, Value value) {
  for (auto& entry : table) {
    if (entry.first == code) {
      entry.second = value;
      return;
    }
  }
  table.emplace_back(code, value);
}

// Index 0 is what "" reads as: unbound.
constexpr std::array<std::pair<std::string_view, WalkDirection>, 5> kWalkNames{{
    {"", WalkDirection::None},
    {"forward", WalkDirection::Forward},
    {"backward", WalkDirection::Backward},
    {"left", WalkDirection::Left},
    {"right", WalkDirection::Right},
}};

constexpr std::array<std::pair<std::string_view, MenuCommand>, 6> kMenuNames{{
    {"", MenuCommand::None},
    {"up", MenuCommand::Up},
    {"down", MenuCommand::Down},
    {"left", MenuCommand::Left},
    {"right", MenuCommand::Right},
    {"confirm", MenuCommand::Confirm},
}};

// Null means an unknown name; "" is a known one and yields a pointer to None.
template <typename Value, std::size_t N>
const Value* named(const std::array<std::pair<std::string_view, Value>, N>& names,
                   std::string_view name) {
  for (const auto& [n, value] : names) {
    if (n == name)
      return &value;
  }
  return nullptr;
}

// SDL answers SDL_SCANCODE_UNKNOWN for a name it does not know, which read() reports as a fault.
SDL_Scancode keyNamed(const std::string& name) {
  return SDL_GetScancodeFromName(name.c_str());
}

// Takes the names of SDL's controller mappings, such as "a" or "leftshoulder", and gives
// SDL_CONTROLLER_BUTTON_INVALID for others.
SDL_GameControllerButton buttonNamed(const std::string& name) {
  return SDL_GameControllerGetButtonFromString(name.c_str());
}

}  // namespace

const InputAction* InputBindings::forKey(SDL_Scancode key) const {
  const int* index = lookUp(keys_, key);
  // Tests the index as well as the pointer, since an unbound key has an entry holding -1. The
  // result points into actions_, so a later read() that adds an action can leave it dangling.
  return index && *index >= 0 ? &actions_[std::size_t(*index)] : nullptr;
}

const InputAction* InputBindings::forButton(SDL_GameControllerButton button) const {
  const int* index = lookUp(buttons_, button);
  return index && *index >= 0 ? &actions_[std::size_t(*index)] : nullptr;
}

const InputAction* InputBindings::action(std::string_view name) const {
  int index = actionIndex(name);
  return index < 0 ? nullptr : &actions_[std::size_t(index)];
}

namespace {

template <typename Code>
Code firstFor(const std::vector<std::pair<Code, int>>& table, int action, Code none) {
  // Without this test an unknown action, whose index is -1, would match the first unbound key,
  // which also stores -1.
  if (action < 0)
    return none;
  for (const auto& [code, bound] : table) {
    if (bound == action)
      return code;
  }
  return none;
}

}  // namespace

SDL_Scancode InputBindings::keyFor(std::string_view action) const {
  return firstFor(keys_, actionIndex(action), SDL_SCANCODE_UNKNOWN);
}

SDL_GameControllerButton InputBindings::buttonFor(std::string_view action) const {
  return firstFor(buttons_, actionIndex(action), SDL_CONTROLLER_BUTTON_INVALID);
}

WalkDirection InputBindings::walkForKey(SDL_Scancode key) const {
  const WalkDirection* d = lookUp(walkKeys_, key);
  return d ? *d : WalkDirection::None;
}

MenuCommand InputBindings::menuForKey(SDL_Scancode key) const {
  const MenuCommand* c = lookUp(menuKeys_, key);
  return c ? *c : MenuCommand::None;
}

MenuCommand InputBindings::menuForButton(SDL_GameControllerButton button) const {
  const MenuCommand* c = lookUp(menuButtons_, button);
  return c ? *c : MenuCommand::None;
}

// Indices stay valid across reads because actions are appended or overwritten in place, never
// removed or reordered.
int InputBindings::actionIndex(std::string_view name) const {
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
        // A path that is not a string is reported and left out, while the action keeps its other
        // paths.
        if (path.isString())
          action.buttons.push_back(path.string);
        else
          fault(path.line, "the action \"" + m.key + "\" lists " + path.describe());
      }
      // A known action gets the new button list in place of the old one, not added to it. It keeps
      // its slot, so a key bound to index 2 by an earlier table now fires the new version.
      int existing = actionIndex(m.key);
      if (existing < 0)
        actions_.push_back(std::move(action));
      else
        actions_[std::size_t(existing)] = std::move(action);
    }
  }
  auto isString = [&](const JsonMember& m) {
    if (!m.value.isString())
      fault(m.value.line, "\"" + m.key + "\" is bound to " + m.value.describe());
    return m.value.isString();
  };
  // "" unbinds a key a default table bound.
  auto actionFor = [&](const JsonMember& m, int& out) {
    if (!isString(m))
      return false;
    // Both "" and an unknown name give -1 here; the next test tells them apart, so that only the
    // unknown name is a fault.
    out = m.value.string.empty() ? -1 : actionIndex(m.value.string);
    if (out < 0 && !m.value.string.empty()) {
      fault(m.value.line, "no action \"" + m.value.string + "\"");
      return false;
    }
    return true;
  };
  // Each (name, value) of `section` through `code` and `value` into `out`.
  auto readSection = [&](const JsonValue* section, const char* what, auto code, auto unknownCode,
                         auto value, auto& out) {
    // A missing section leaves the bindings of earlier tables as they were.
    if (!section)
      return;
    for (const JsonMember& m : section->members) {
      auto c = code(m.key);
      // Skips the entry before its value is looked at, so a bad key name yields one report, not
      // two.
      if (c == unknownCode) {
        fault(m.value.line, std::string("no ") + what + " called \"" + m.key + "\"");
        continue;
      }
      // Tests whether there is a value, not what it is: an action index of -1 passes and is stored
      // as an unbinding, while nullopt leaves the earlier binding alone.
      if (auto v = value(m))
        bind(out, c, *v);
    }
  };
  auto toAction = [&](const JsonMember& m) -> std::optional<int> {
    int action = -1;
    return actionFor(m, action) ? std::optional<int>(action) : std::nullopt;
  };
  auto toWalk = [&](const JsonMember& m) -> std::optional<WalkDirection> {
    if (!isString(m))
      return std::nullopt;
    // For "" this finds None, which is stored and so overrides a direction bound by an earlier
    // table.
    if (const WalkDirection* d = named(kWalkNames, m.value.string))
      return *d;
    fault(m.value.line, "no way to walk called \"" + m.value.string + "\"");
    return std::nullopt;
  };
  auto toMenu = [&](const JsonMember& m) -> std::optional<MenuCommand> {
    if (!isString(m))
      return std::nullopt;
    if (const MenuCommand* c = named(kMenuNames, m.value.string))
      return *c;
    fault(m.value.line, "no menu command called \"" + m.value.string + "\"");
    return std::nullopt;
  };
  readSection(table.get("keys"), "key", keyNamed, SDL_SCANCODE_UNKNOWN, toAction, keys_);
  readSection(table.get("controller"), "controller button", buttonNamed,
              SDL_CONTROLLER_BUTTON_INVALID, toAction, buttons_);
  readSection(table.get("walk"), "key", keyNamed, SDL_SCANCODE_UNKNOWN, toWalk, walkKeys_);
  // Unlike the sections above, the menu nests its own "keys" and "controller" objects, kept in
  // separate lists so that one key can have both an action and a menu command.
  if (const JsonValue* menu = table.get("menu")) {
    readSection(menu->get("keys"), "key", keyNamed, SDL_SCANCODE_UNKNOWN, toMenu, menuKeys_);
    readSection(menu->get("controller"), "controller button", buttonNamed,
                SDL_CONTROLLER_BUTTON_INVALID, toMenu, menuButtons_);
  }
}

std::string controllerGlyph(SDL_GameControllerButton button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return "Ａ";
    case SDL_CONTROLLER_BUTTON_B:
      return "Ｂ";
    case SDL_CONTROLLER_BUTTON_X:
      return "Ｘ";
    case SDL_CONTROLLER_BUTTON_Y:
      return "Ｙ";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return "LB";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return "RB";
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      return "LS";
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      return "RS";
    case SDL_CONTROLLER_BUTTON_BACK:
      return "Back";
    case SDL_CONTROLLER_BUTTON_START:
      return "Start";
    case SDL_CONTROLLER_BUTTON_GUIDE:
      return "Guide";
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return "＋↑";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return "＋↓";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return "＋←";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return "＋→";
    case SDL_CONTROLLER_BUTTON_INVALID:
      return "";
    default: {
      // Buttons without a label above show SDL's own name for them; SDL returns null when it has
      // none, and a std::string must not be built from null.
      const char* name = SDL_GameControllerGetStringForButton(button);
      return name ? name : "";
    }
  }
}

std::string controllerGlyph(const std::string& tableName) {
  SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(tableName.c_str());
  return b == SDL_CONTROLLER_BUTTON_INVALID ? tableName : controllerGlyph(b);
}

}  // namespace qv
