#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/system.h"
#include "platform/ui/focus_navigator.h"
#include "platform/ui/pointer_event.h"

namespace qv {

class Canvas;
class InputSystem;
struct Touch;
struct PointerCommand;

// The UI's share of the frame start, after input: canvases follow the
// screen size, fingers that land or lift become pointer down and up on the
// topmost element under them, held fingers drag joysticks and sliders, and
// the input script's press and pointer commands are carried out; a key's
// menu command goes to the open menu's focus.
class UiSystem : public System {
 public:
  explicit UiSystem(InputSystem& input) : input_(input) {}

  // Live canvases in drawing order: lowest sort order first, then the order
  // in which they became live.
  const std::vector<Ref<Canvas>>& canvases() const { return canvases_; }
  void addCanvas(Canvas& canvas);
  void removeCanvas(Canvas& canvas);

  // The topmost element under `position` that takes touches, or null.
  GameObject* hit(Vec2 position) const;
  // The object that handles a touch on `element`: the element itself or the
  // nearest ancestor that carries more than the UI's drawing components.
  static GameObject* receiverOf(GameObject* element);

  const FocusNavigator& focus() const { return focus_; }
  // A menu or panel with live buttons is the top-most thing taking input.
  bool menuShown() { return focus_.menuShown(canvases_); }
  // The player's text size: a factor on every Text's font size.
  float textScale = 1;

  void beginFrame(Run& run) override;
  void sceneUnloading(Run&, Scene&) override {
    presses_.clear();
    boundPresses_.clear();
  }

 private:
  struct Press {
    int fingerId;
    Vec2 pressPosition;
    Ref<GameObject> receiver;
  };

  GameObject* hitBelow(GameObject& object, Vec2 position) const;
  bool takesTouch(const GameObject& object, Vec2 position) const;
  void pressed(const Touch& t);
  void moved(const Touch& t);
  void lifted(const Touch& t);
  void runCommand(Run& run, const PointerCommand& command);
  void pressBound(Run& run, const PointerCommand& command);
  void releaseBound(const PointerCommand& command);
  Press* find(int fingerId);

  InputSystem& input_;
  std::vector<Ref<Canvas>> canvases_;
  std::vector<Press> presses_;
  // The buttons a key or controller button holds down, by its action's paths.
  std::vector<std::pair<std::vector<std::string>, Ref<GameObject>>> boundPresses_;
  FocusNavigator focus_;
};

// The run's UI system (and its input system), added if missing.
UiSystem& installUi(Run& run);

// Pointer down or up to every live component of `object`.
void sendPointerDown(GameObject& object, const PointerEvent& e);
void sendPointerUp(GameObject& object, const PointerEvent& e);

}  // namespace qv
