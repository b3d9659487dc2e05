#include "app/desktop_controls.h"

#include <filesystem>

#include "app/pause_menu.h"
#include "platform/core/content_files.h"
#include "platform/core/json_value.h"
#include "platform/core/run.h"
#include "platform/input/input_system.h"
#include "platform/input/sdl_input_source.h"
#include "platform/storage/preferences.h"
#include "platform/ui/joystick.h"
#include "platform/ui/touch_only.h"
#include "platform/ui/ui_system.h"

namespace qv {

namespace {

void readTable(Run& run, std::string_view text, const std::string& name, InputBindings& out) {
  JsonValue table;
  JsonParseError parseError;
  if (!parseJson(text, table, parseError)) {
    run.log().error("bindings: " + name + ":" + std::to_string(parseError.line) + ": " +
                    parseError.message);
    return;
  }
  std::vector<std::string> errors;
  out.read(table, name, errors);
  for (const std::string& e : errors)
    run.log().error("bindings: " + e);
}

}  // namespace

namespace {

constexpr const char* kWindowWidth = "窗口宽";
constexpr const char* kWindowHeight = "窗口高";
constexpr const char* kFullscreen = "全屏";

}  // namespace

void rememberWindow(Run& run, int width, int height, bool fullscreen) {
  Preferences* prefs = run.system<Preferences>();
  if (!prefs)
    return;
  if (width > 0 && height > 0) {
    prefs->setInt(kWindowWidth, width);
    prefs->setInt(kWindowHeight, height);
  }
  prefs->setInt(kFullscreen, fullscreen ? 1 : 0);
}

std::optional<WindowMemory> recallWindow(const Run& run) {
  const Preferences* prefs = run.system<Preferences>();
  if (!prefs)
    return std::nullopt;
  WindowMemory m{prefs->getInt(kWindowWidth, 0), prefs->getInt(kWindowHeight, 0),
                 prefs->getInt(kFullscreen, 0) != 0};
  // A size no window can have is a damaged value, not a wish.
  if (m.width <= 0 || m.height <= 0 || m.width > 16384 || m.height > 16384)
    return std::nullopt;
  return m;
}

InputBindings loadBindings(Run& run, const std::string& contentDir) {
  InputBindings bindings;
  std::string text, why;
  // Opened like every content file: a link out of the content folder is refused.
  if (readContentFile(contentDir, "input/bindings.json", text, &why))
    readTable(run, text, "input/bindings.json", bindings);
  else
    run.log().warning("bindings: cannot read " + contentDir + "/input/bindings.json (" + why +
                      "); keys press no buttons");
  if (const Preferences* prefs = run.system<Preferences>()) {
    std::string own = prefs->getString(kBindingsPreference, "");
    if (!own.empty())
      readTable(run, own, std::string("the preference ") + kBindingsPreference, bindings);
  }
  return bindings;
}

void DesktopControls::setCaptured(bool captured) {
  if (captured == source_.pointerCaptured())
    return;
  SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);
  source_.setPointerCaptured(captured);
}

void DesktopControls::handleEvent(const SDL_Event& e) {
  if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT &&
      e.button.which != SDL_TOUCH_MOUSEID && !source_.pointerCaptured()) {
    // A click on a button is the button's; a click on the world takes the
    // pointer, so menus keep working by mouse. The touch-only controls are
    // hidden from the mouse, so a click there is on the world too. Only
    // where the HUD has a joystick is there a world to look around in.
    const UiSystem* ui = run_.system<UiSystem>();
    const InputSystem* input = run_.system<InputSystem>();
    Vec2 at{float(e.button.x), float(input ? input->screenHeight() - e.button.y : 0)};
    GameObject* over = ui ? ui->hit(at) : nullptr;
    bool world = !over || isTouchOnly(*UiSystem::receiverOf(over));
    if (ui && input && world && run_.findComponent<Joystick>())
      setCaptured(true);
  } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
    setCaptured(false);
  }
}

void DesktopControls::pauseOrBack() {
  PauseControl* menu = run_.system<PauseControl>();
  if (menu && menu->isOpen()) {
    menu->close(run_);
    return;
  }
  if (menu && menu->open(run_))
    return;
  const InputAction* close = source_.bindings().action("close");
  if (InputSystem* input = run_.system<InputSystem>(); input && close)
    input->pressBound(close->buttons);
}

bool DesktopControls::takePauseRequest() {
  bool pause = false;
  for (const InputAction* action : source_.takeFiredActions()) {
    // A panel that opens wants the mouse for its buttons.
    if (action->name == "pause" || action->name == "backpack")
      setCaptured(false);
    pause = pause || action->name == "pause";
  }
  return pause;
}

}  // namespace qv
