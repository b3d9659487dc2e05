#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/ref.h"
#include "platform/input/detail/input_bindings.h"

namespace qv {

class GameObject;
class Run;
class Scene;
class SdlInputSource;
class Text;

// The preference holding a player's own binding table (the same form as
// content/input/bindings.json; it replaces only what it names).
inline constexpr const char* kBindingsPreference = "按键绑定";

// The window as the last run left it: its windowed size and its mode.
struct WindowMemory {
  int width = 0, height = 0;
  bool fullscreen = false;
};
void rememberWindow(Run& run, int width, int height, bool fullscreen);
std::optional<WindowMemory> recallWindow(const Run& run);

// The default table from the content, then the player's from the preferences.
// A fault in either is logged and the rest of the table still binds.
InputBindings loadBindings(Run& run, const std::string& contentDir);

// On keys or a controller, each button a key presses (a marker, the drink
// button, the sofa's) carries a small label with the first key or button
// bound to its action, as the binding table has it now; with touch, none.
// The labels are the button's own children, so they come and go with it.
class KeyHints {
 public:
  KeyHints(Run& run, const SdlInputSource& source) : run_(run), source_(source) {}
  void update();

  static constexpr const char* kLabelName = "按键提示";

 private:
  struct Hint {
    Ref<GameObject> label;
    Ref<Text> text;
    std::string action;
  };
  void rebuild();
  std::string shownFor(const std::string& action) const;

  Run& run_;
  const SdlInputSource& source_;
  const Scene* scene_ = nullptr;
  std::vector<Hint> hints_;
};

// Mouse and keyboard play beside the touch HUD: a click on no UI element
// gives the game the pointer (relative mouse look); a menu or panel with
// buttons, the pause action or focus loss gives it back.
class DesktopControls {
 public:
  DesktopControls(Run& run, SdlInputSource& source) : run_(run), source_(source) {}
  ~DesktopControls() { setCaptured(false); }

  // Before the input source sees the event.
  void handleEvent(const SDL_Event& event);
  // After the frame's events: the actions the window handles itself. True
  // when the pause action fired.
  bool takePauseRequest();
  // The pause key: opens or closes the pause menu, and where there is
  // nothing to pause (the title) goes back, through the "close" action.
  void pauseOrBack();

  // Once a frame, after the events: a menu that came up frees the pointer,
  // one that went gives it back to play.
  void followMenus();
  // Once a frame: the key labels beside the buttons.
  void showKeys() { hints_.update(); }

  void setCaptured(bool captured);

 private:
  void release();

  Run& run_;
  SdlInputSource& source_;
  KeyHints hints_{run_, source_};
  bool menuUp_ = false;
  bool recapture_ = false;  // play had the pointer when a menu took it
};

}  // namespace qv
