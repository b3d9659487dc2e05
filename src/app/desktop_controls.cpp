#include "app/desktop_controls.h"

#include <algorithm>
#include <filesystem>

#include "app/pause_menu.h"
#include "platform/core/content_files.h"
#include "platform/core/json_value.h"
#include "platform/core/run.h"
#include "platform/core/scene.h"
#include "platform/input/detail/sdl_input_source.h"
#include "platform/input/input_system.h"
#include "platform/storage/preferences.h"
#include "platform/ui/joystick.h"
#include "platform/ui/rect.h"
#include "platform/ui/text.h"
#include "platform/ui/touch_only.h"
#include "platform/ui/ui_image.h"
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
    if (ui && input && world && run_.findComponent<Joystick>() && !menuUp_)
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
      release();
    pause = pause || action->name == "pause";
  }
  return pause;
}

void DesktopControls::release() {
  if (source_.pointerCaptured())
    recapture_ = true;
  setCaptured(false);
}

// Whatever opens a panel with buttons (an interact key on a keypad, a story
// dialog, a death screen), the pointer goes to its buttons while it is up,
// and back to play, if play had it, once it closes.
void DesktopControls::followMenus() {
  UiSystem* ui = run_.system<UiSystem>();
  bool shown = ui && ui->menuShown();
  if (shown && !menuUp_)
    release();
  else if (shown && source_.pointerCaptured())
    setCaptured(false);
  if (!shown && menuUp_ && recapture_) {
    recapture_ = false;
    if (run_.findComponent<Joystick>())
      setCaptured(true);
  }
  menuUp_ = shown;
}

// ------------------------------------------------ key labels

namespace {

// A scene object by its path, inactive ones too: markers wait hidden.
GameObject* findInScene(const Scene& scene, std::string_view path) {
  std::size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  GameObject* at = nullptr;
  for (const auto& root : scene.roots()) {
    if (root->name() == first) {
      at = root.get();
      break;
    }
  }
  while (at && slash != std::string_view::npos) {
    path = path.substr(slash + 1);
    slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    GameObject* next = nullptr;
    const Transform& t = at->transform();
    for (std::size_t i = 0; i < t.childCount() && !next; ++i) {
      if (t.child(i)->gameObject().name() == name)
        next = &t.child(i)->gameObject();
    }
    at = next;
  }
  return at;
}

bool labelsButtons(std::string_view action) {
  // Closing and pausing are for the menus' own keys, not for labels.
  return action != "close" && action != "pause";
}

}  // namespace

void KeyHints::rebuild() {
  hints_.clear();
  scene_ = &run_.activeScene();
  for (const InputAction& action : source_.bindings().actions()) {
    if (!labelsButtons(action.name))
      continue;
    for (const std::string& path : action.buttons) {
      GameObject* button = findInScene(*scene_, path);
      const Rect* rect = button ? button->getComponent<Rect>() : nullptr;
      if (!rect)
        continue;
      GameObject* label = nullptr;
      const Transform& t = button->transform();
      for (std::size_t i = 0; i < t.childCount() && !label; ++i) {
        if (t.child(i)->gameObject().name() == kLabelName)
          label = &t.child(i)->gameObject();
      }
      if (!label) {
        // At the button's top right corner, over its edge, so it reads as
        // the button's and covers nothing beside it.
        label = &run_.createObject(kLabelName, &button->transform());
        label->transform().setLocalPosition({rect->size.x * 0.5f, rect->size.y * 0.5f, 0});
        Rect& r = label->addComponent<Rect>();
        r.size = {96, 40};
        UiImage& back = label->addComponent<UiImage>();
        back.color = {0.05f, 0.04f, 0.02f, 0.85f};
        back.raycastTarget = false;
        GameObject& words = run_.createObject("文字", &label->transform());
        words.addComponent<Rect>().size = {92, 38};
        Text& text = words.addComponent<Text>();
        text.fontSize = 26;
        text.color = {0.98f, 0.92f, 0.7f, 1};
        text.alignment = "MiddleCenter";
      }
      Transform* words = label->transform().childCount() ? label->transform().child(0) : nullptr;
      Text* text = words ? words->gameObject().getComponent<Text>() : nullptr;
      hints_.push_back({Ref<GameObject>(label), Ref<Text>(text), action.name});
    }
  }
}

std::string KeyHints::shownFor(const std::string& action) const {
  const InputBindings& b = source_.bindings();
  if (source_.controllerLast())
    return controllerGlyph(b.buttonFor(action));
  SDL_Scancode key = b.keyFor(action);
  return key == SDL_SCANCODE_UNKNOWN ? "" : SDL_GetScancodeName(key);
}

namespace {

// Wide enough for its name ("Left Shift"), its centre kept on the corner.
void fitLabel(GameObject& label, const std::string& shown) {
  std::size_t glyphs = 0;
  for (unsigned char c : shown)
    glyphs += (c & 0xC0) != 0x80;
  float width = std::max(48.0f, 15.0f * float(glyphs) + 18);
  if (Rect* r = label.getComponent<Rect>())
    r->size.x = width;
  if (Transform* words = label.transform().childCount() ? label.transform().child(0) : nullptr) {
    if (Rect* r = words->gameObject().getComponent<Rect>())
      r->size.x = width - 4;
  }
}

}  // namespace

void KeyHints::update() {
  bool stale = scene_ != &run_.activeScene();
  for (const Hint& h : hints_)
    stale = stale || !h.label || !h.text;
  if (stale)
    rebuild();
  const InputSystem* input = run_.system<InputSystem>();
  bool keys = input && !input->touchControlsShown();
  for (Hint& h : hints_) {
    std::string shown = keys ? shownFor(h.action) : std::string();
    if (h.text->text != shown) {
      h.text->text = shown;
      fitLabel(*h.label, shown);
    }
    if (h.label->activeSelf() != !shown.empty())
      h.label->setActive(!shown.empty());
  }
}

}  // namespace qv
