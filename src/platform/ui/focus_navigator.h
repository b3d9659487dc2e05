#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/input/input_system.h"

namespace qv {

class Canvas;
class GameObject;

// Menus without a finger: the top-most live canvas that has interactable
// buttons is the menu, unless an on-screen joystick (the play HUD, whose keys
// walk) is in reach under it, not covered by a full-screen backdrop; in the
// HUD's own canvas only buttons on a panel (a dialog) are one. A direction moves the focus to
// the nearest button that way, confirm clicks the focused one as a finger would. The focus shows
// from the first such command on and goes with the next press of a finger or the mouse. The buttons
// are gathered only when a command comes, the set of canvases changed or the focused button went,
// never per frame.
class FocusNavigator {
 public:
  // True when a menu took the command; false leaves the key its own action.
  bool command(const std::vector<Ref<Canvas>>& canvases, MenuCommand command);
  // A finger or the mouse pressed: the focus hides until the next command.
  void clear() { shown_ = false; }
  void canvasesChanged() { stale_ = true; }
  // After canvases came or went: a focus that shows moves into the new
  // menu; `byKeys`, one that opens shows it at once.
  void beginFrame(const std::vector<Ref<Canvas>>& canvases, bool byKeys);

  // The button drawn as focused; null while none shows.
  GameObject* focused() const;

  // A menu is up: its buttons want the pointer and the menu keys. Walks the
  // live canvases; for the desktop's once-a-frame look, not for components.
  bool menuShown(const std::vector<Ref<Canvas>>& canvases);
  void setScreen(Vec2 screen) { screen_ = screen; }

 private:
  void gather(const std::vector<Ref<Canvas>>& canvases);
  void gatherMenu(const std::vector<Ref<Canvas>>& canvases, std::vector<Ref<GameObject>>& menu,
                  std::vector<Ref<GameObject>>& scratch) const;
  bool gatherBelow(GameObject& object, std::vector<Ref<GameObject>>& out,
                   std::vector<Ref<GameObject>>& dialog, bool onPanel) const;
  bool coversScreen(const GameObject& root) const;
  bool isCandidate(const GameObject* object) const;
  GameObject* first() const;
  GameObject* nearest(GameObject& from, Vec2 direction) const;
  void click(GameObject& button);
  bool stepSlider(GameObject& focused, MenuCommand command);
  void focus(GameObject* button);

  std::vector<Ref<GameObject>> candidates_;
  // Reused lists: the gathering allocates only as a menu grows.
  std::vector<Ref<GameObject>> scratch_, probe_, probeScratch_;
  mutable std::vector<Ref<GameObject>> dialog_;
  Ref<GameObject> focused_;
  // A button was focused, so its going away is a change to follow.
  bool holding_ = false;
  bool shown_ = false;
  bool stale_ = false;
  Vec2 screen_{1920, 1080};
};

}  // namespace qv
