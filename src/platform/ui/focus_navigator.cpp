#include "platform/ui/focus_navigator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/run.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/joystick.h"
#include "platform/ui/rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"

namespace qv {

namespace {

Vec2 centreOf(const GameObject& object) {
  const Rect* r = object.getComponent<Rect>();
  ScreenRect s = r ? r->screenRect() : ScreenRect{};
  return (s.min + s.max) * 0.5f;
}

// Half the object's extent across `direction` (an axis), on screen.
float halfWidthAcross(const GameObject& object, Vec2 direction) {
  const Rect* r = object.getComponent<Rect>();
  ScreenRect s = r ? r->screenRect() : ScreenRect{};
  Vec2 size = s.max - s.min;
  return 0.5f * std::abs(size.x * direction.y - size.y * direction.x);
}

Vec2 directionOf(MenuCommand command) {
  switch (command) {
    case MenuCommand::Up:
      return {0, 1};
    case MenuCommand::Down:
      return {0, -1};
    case MenuCommand::Left:
      return {-1, 0};
    case MenuCommand::Right:
      return {1, 0};
    default:
      return {};
  }
}

bool hasLiveJoystick(const GameObject& object) {
  const Joystick* j = object.getComponent<Joystick>();
  return j && j->isActiveAndEnabled();
}

bool takesTouches(const GameObject& object) {
  const UiImage* image = object.getComponent<UiImage>();
  return image && image->raycastTarget && image->isActiveAndEnabled();
}

}  // namespace

// Every live button and slider under `object` into `out`, those that sit on
// a panel (a touch-taking image between them and the canvas) into `dialog`
// too. True when a live joystick is there.
bool FocusNavigator::gatherBelow(GameObject& object, std::vector<Ref<GameObject>>& out,
                                 std::vector<Ref<GameObject>>& dialog, bool onPanel) const {
  if (!object.activeInHierarchy())
    return false;
  bool joystick = hasLiveJoystick(object);
  const Button* b = object.getComponent<Button>();
  const Slider* s = object.getComponent<Slider>();
  bool live = (b && b->interactable && b->isActiveAndEnabled()) ||
              (s && s->interactable && s->isActiveAndEnabled());
  if (live && object.getComponent<Rect>()) {
    out.emplace_back(&object);
    if (onPanel)
      dialog.emplace_back(&object);
  }
  bool panel = onPanel || (!live && !object.getComponent<Canvas>() && takesTouches(object));
  const Transform& t = object.transform();
  for (std::size_t i = 0; i < t.childCount(); ++i)
    joystick = gatherBelow(t.child(i)->gameObject(), out, dialog, panel) || joystick;
  return joystick;
}

// A full-screen backdrop that takes touches: nothing under it is reached.
bool FocusNavigator::coversScreen(const GameObject& root) const {
  auto covers = [this](const GameObject& o) {
    const UiImage* image = o.getComponent<UiImage>();
    const Rect* r = o.getComponent<Rect>();
    if (!image || !r || !image->raycastTarget || !image->isActiveAndEnabled())
      return false;
    ScreenRect s = r->screenRect();
    return s.min.x <= 1 && s.min.y <= 1 && s.max.x >= screen_.x - 1 && s.max.y >= screen_.y - 1;
  };
  if (covers(root))
    return true;
  const Transform& t = root.transform();
  for (std::size_t i = 0; i < t.childCount(); ++i) {
    if (covers(t.child(i)->gameObject()))
      return true;
  }
  return false;
}

// From the top-most canvas down, the first with live controls is the menu,
// unless play (a live joystick) is still in reach under it: a panel over the
// whole screen hides play, a few buttons over the world (the tutorial's way
// back) do not, and then the keys are the player's to walk with.
void FocusNavigator::gather(const std::vector<Ref<Canvas>>& canvases) {
  stale_ = false;
  gatherMenu(canvases, candidates_, scratch_);
}

// A dialog on a panel in the play HUD's own canvas (the tutorial's end) is
// a menu too: its buttons are what the player is asked to press.
void FocusNavigator::gatherMenu(const std::vector<Ref<Canvas>>& canvases,
                                std::vector<Ref<GameObject>>& menu,
                                std::vector<Ref<GameObject>>& scratch) const {
  menu.clear();
  for (std::size_t i = canvases.size(); i-- > 0;) {
    Canvas* c = canvases[i].get();
    if (!c || !c->isActiveAndEnabled())
      continue;
    scratch.clear();
    dialog_.clear();
    if (gatherBelow(c->gameObject(), scratch, dialog_, false)) {
      menu.swap(dialog_);
      return;
    }
    if (scratch.empty())
      continue;
    bool covers = coversScreen(c->gameObject());
    if (menu.empty())
      menu.swap(scratch);
    if (covers)
      return;
  }
}

bool FocusNavigator::menuShown(const std::vector<Ref<Canvas>>& canvases) {
  gatherMenu(canvases, probe_, probeScratch_);
  return !probe_.empty();
}

bool FocusNavigator::isCandidate(const GameObject* object) const {
  if (!object)
    return false;
  for (const Ref<GameObject>& c : candidates_) {
    if (c.get() == object)
      return true;
  }
  return false;
}

// Reading order: the highest button, the leftmost of a row.
GameObject* FocusNavigator::first() const {
  GameObject* best = nullptr;
  Vec2 bestAt;
  for (const Ref<GameObject>& c : candidates_) {
    GameObject* o = c.get();
    if (!o)
      continue;
    Vec2 at = centreOf(*o);
    if (!best || at.y > bestAt.y + 0.5f || (std::abs(at.y - bestAt.y) <= 0.5f && at.x < bestAt.x)) {
      best = o;
      bestAt = at;
    }
  }
  return best;
}

// Ahead in `direction`, weighing a sideways step twice as far as one ahead,
// so the next button in the same row or column wins over a diagonal one.
// Sideways counts only the gap between the two: a wide slider above a
// narrow button is in its column even though their centres are apart.
GameObject* FocusNavigator::nearest(GameObject& from, Vec2 direction) const {
  Vec2 origin = centreOf(from);
  float fromHalfWidth = halfWidthAcross(from, direction);
  GameObject* best = nullptr;
  float bestScore = 0;
  for (const Ref<GameObject>& c : candidates_) {
    GameObject* o = c.get();
    if (!o || o == &from)
      continue;
    Vec2 offset = centreOf(*o) - origin;
    float ahead = offset.x * direction.x + offset.y * direction.y;
    if (ahead < 1)
      continue;
    float apart = std::abs(offset.x * direction.y - offset.y * direction.x);
    float aside = std::max(0.0f, apart - fromHalfWidth - halfWidthAcross(*o, direction));
    float score = ahead + 2 * aside;
    if (!best || score < bestScore) {
      best = o;
      bestScore = score;
    }
  }
  return best;
}

// The path a finger takes: pointer down and up on the button, then its click.
void FocusNavigator::click(GameObject& button) {
  Ref<GameObject> target(&button);
  Vec2 at = centreOf(button);
  PointerEvent e{-1, at, at, target};
  sendPointerDown(button, e);
  if (GameObject* o = target.get())
    sendPointerUp(*o, e);
  if (GameObject* o = target.get()) {
    if (Button* b = o->getComponent<Button>())
      b->click();
  }
}

// Left and right move a focused slider a twentieth of its range (at least
// one step of a whole-number slider) instead of the focus.
bool FocusNavigator::stepSlider(GameObject& focused, MenuCommand command) {
  Slider* s = focused.getComponent<Slider>();
  if (!s || (command != MenuCommand::Left && command != MenuCommand::Right))
    return false;
  float step = (s->maxValue - s->minValue) / 20;
  if (s->wholeNumbers)
    step = std::max(1.0f, std::round(step));
  s->setValue(s->value() + (command == MenuCommand::Right ? step : -step));
  return true;
}

bool FocusNavigator::command(const std::vector<Ref<Canvas>>& canvases, MenuCommand command) {
  gather(canvases);
  if (candidates_.empty())
    return false;
  GameObject* current = focused_.get();
  // The first command only shows where the focus is: where it was, or the
  // menu's first button.
  if (!shown_ || !isCandidate(current)) {
    shown_ = true;
    if (!isCandidate(current))
      focus(first());
    return true;
  }
  // A slider's pointer down would jump it to the pointer: confirm leaves it.
  if (command == MenuCommand::Confirm) {
    if (current->getComponent<Button>())
      click(*current);
    return true;
  }
  if (stepSlider(*current, command))
    return true;
  if (GameObject* next = nearest(*current, directionOf(command)))
    focus(next);
  return true;
}

// A panel that replaces another inside one canvas hides the focused button
// without a canvas coming or going: that one button is watched.
void FocusNavigator::beginFrame(const std::vector<Ref<Canvas>>& canvases, bool byKeys) {
  if (!shown_ && !byKeys)
    return;
  GameObject* current = focused_.get();
  bool lost = holding_ && (!current || !current->activeInHierarchy());
  if (!stale_ && !lost)
    return;
  gather(canvases);
  if (!isCandidate(current))
    focus(first());
  shown_ = shown_ || focused_.get() != nullptr;
}

void FocusNavigator::focus(GameObject* button) {
  focused_ = Ref<GameObject>(button);
  holding_ = button != nullptr;
}

GameObject* FocusNavigator::focused() const {
  GameObject* o = focused_.get();
  return shown_ && o && o->activeInHierarchy() ? o : nullptr;
}

}  // namespace qv
