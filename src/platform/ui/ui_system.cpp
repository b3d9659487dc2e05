/*
 * Turns the frame's touches and the input script's commands into pointer events, drags and clicks
 * on the objects under the canvases. A landing finger is hit-tested, resolved to the object that
 * handles it and remembered as a press; later moves and the lift find that press by finger id.
 * Keys bound to buttons keep a separate list, matched by their paths. Both lists hold Refs, since
 * a handler may destroy an object between press and release. Within a frame the canvases are
 * fitted first, then come touches, then commands, and the focus navigator last.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <memory>

#include "platform/core/run.h"
#include "platform/input/input_system.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/joystick.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/touch_only.h"
#include "platform/ui/ui_image.h"

namespace qv {

namespace {

// An object carrying nothing but these passes its touch on to an ancestor.
bool isDrawingOnly(const Component& c) {
  const TypeInfo& t = c.type();
  return t.isA(Rect::staticType()) || t.isA(UiImage::staticType()) || t.isA(Text::staticType()) ||
         t.isA(LayoutGroup::staticType()) || t.isA(Canvas::staticType()) ||
         t.isA(TouchOnly::staticType());
}

// Disabled components still count: a touch on a disabled button stops at that button, where send()
// then skips it, instead of reaching an ancestor.
bool handles(const std::unique_ptr<Component>& c) {
  return !c->isDestroyed() && !isDrawingOnly(*c);
}

GameObject* parentOf(GameObject& o) {
  Transform* p = o.transform().parent();
  return p ? &p->gameObject() : nullptr;
}

template <class Hook>
void send(GameObject& object, Hook hook) {
  // Index loop: a handler may add components; destroyed ones stay in place
  // until the frame ends.
  for (std::size_t i = 0; i < object.components().size(); ++i) {
    // Refers to the component, not to its unique_ptr, which may move when a hook makes the list
    // grow.
    Component& c = *object.components()[i];
    if (c.isActiveAndEnabled())
      hook(c);
  }
}

}  // namespace

void sendPointerDown(GameObject& object, const PointerEvent& e) {
  send(object, [&e](Component& c) { c.onPointerDown(e); });
}

void sendPointerUp(GameObject& object, const PointerEvent& e) {
  send(object, [&e](Component& c) { c.onPointerUp(e); });
}

void UiSystem::addCanvas(Canvas& canvas) {
  canvas.fitScreen(input_.screenSize());
  // Stops at the first canvas with a strictly greater order, so equals keep their arrival order:
  // adding a 1 to 0, 1, 2 puts it just before the 2.
  auto after = std::find_if(canvases_.begin(), canvases_.end(), [&canvas](const Ref<Canvas>& c) {
    return c && c->sortOrder > canvas.sortOrder;
  });
  canvases_.insert(after, Ref<Canvas>(&canvas));
  focus_.canvasesChanged();
}

void UiSystem::removeCanvas(Canvas& canvas) {
  // Takes the chance to drop refs whose canvas is already gone.
  std::erase_if(canvases_, [&canvas](const Ref<Canvas>& c) { return !c || c.get() == &canvas; });
  focus_.canvasesChanged();
}

// A joystick answers for its own area and needs no Rect; images and texts need the point inside
// the Rect and their raycastTarget set. Other components take no touch by themselves, so a Button
// needs such an element on it or below it.
bool UiSystem::takesTouch(const GameObject& object, Vec2 position) const {
  const Rect* r = object.getComponent<Rect>();
  bool inside = r && r->screenRect().contains(position);
  for (const auto& c : object.components()) {
    if (!c->isActiveAndEnabled())
      continue;
    if (auto* j = dynamic_cast<const Joystick*>(c.get())) {
      if (j->covers(position, input_.screenSize()))
        return true;
    } else if (auto* image = dynamic_cast<const UiImage*>(c.get())) {
      if (inside && image->raycastTarget)
        return true;
    } else if (auto* text = dynamic_cast<const Text*>(c.get())) {
      if (inside && text->raycastTarget)
        return true;
    }
  }
  return false;
}

// Later siblings and children draw over what comes before them, so the
// search runs backwards through the drawing order.
GameObject* UiSystem::hitBelow(GameObject& object, Vec2 position) const {
  if (!object.activeInHierarchy())
    return nullptr;
  const Transform& t = object.transform();
  // The object's own Rect does not limit the search: a child that sticks out of its parent can
  // still be hit.
  for (std::size_t i = t.childCount(); i-- > 0;) {
    if (GameObject* found = hitBelow(t.child(i)->gameObject(), position))
      return found;
  }
  return takesTouch(object, position) ? &object : nullptr;
}

GameObject* UiSystem::hit(Vec2 position) const {
  for (std::size_t i = canvases_.size(); i-- > 0;) {
    Canvas* c = canvases_[i].get();
    if (!c || !c->isActiveAndEnabled())
      continue;
    if (GameObject* found = hitBelow(c->gameObject(), position))
      return found;
  }
  return nullptr;
}

// A label inside a button resolves to the button. The walk checks the canvas's object too but goes
// no higher, and with no handler found the element itself is the receiver.
GameObject* UiSystem::receiverOf(GameObject* element) {
  for (GameObject* o = element; o; o = parentOf(*o)) {
    if (std::any_of(o->components().begin(), o->components().end(), handles))
      return o;
    if (o->getComponent<Canvas>())
      break;
  }
  return element;
}

UiSystem::Press* UiSystem::find(int fingerId) {
  for (Press& p : presses_) {
    if (p.fingerId == fingerId)
      return &p;
  }
  return nullptr;
}

// The sticks' and the captured mouse's look fingers are no pointer.
void UiSystem::pressed(const Touch& t) {
  if (t.fingerId >= InputSystem::kFirstLookFinger)
    return;
  // Done before the hit test, so a finger landing on nothing also clears the focus.
  focus_.clear();
  GameObject* element = hit(t.position);
  if (!element)
    return;
  GameObject* receiver = receiverOf(element);
  // Stored before the handlers run, so that a scene unload they cause clears this press with the
  // rest.
  presses_.push_back({t.fingerId, t.position, Ref<GameObject>(receiver)});
  sendPointerDown(*receiver, {t.fingerId, t.position, t.position, Ref<GameObject>(element)});
}

// No new hit test: the drag stays with the object first pressed, even when the finger has slid off
// it.
void UiSystem::moved(const Touch& t) {
  Press* p = find(t.fingerId);
  GameObject* receiver = p ? p->receiver.get() : nullptr;
  if (!receiver)
    return;
  if (auto* j = receiver->getComponent<Joystick>(); j && j->isActiveAndEnabled())
    j->drag(t.position);
  if (auto* s = receiver->getComponent<Slider>(); s && s->isActiveAndEnabled())
    s->drag(t.position);
}

// A click needs the finger lifted over the element it pressed; a cancelled
// touch only lets go.
void UiSystem::lifted(const Touch& t) {
  Press* p = find(t.fingerId);
  if (!p)
    return;
  // Copied out because the erase below leaves `p` dangling.
  Ref<GameObject> receiver = p->receiver;
  Vec2 pressPosition = p->pressPosition;
  std::erase_if(presses_, [&t](const Press& q) { return q.fingerId == t.fingerId; });
  if (!receiver)
    return;
  // Tested before the pointer-up handlers run, so what they open or close cannot change whether
  // this was a click.
  GameObject* over = hit(t.position);
  // Receivers are compared, not elements: pressing a button's icon and lifting over its label is
  // still a click.
  bool click = t.phase == TouchPhase::Ended && over && receiverOf(over) == receiver.get();
  sendPointerUp(*receiver, {t.fingerId, t.position, pressPosition, Ref<GameObject>(over)});
  // The pointer-up handlers may have destroyed the button.
  Button* b = receiver ? receiver->getComponent<Button>() : nullptr;
  if (click && b)
    b->click();
}

// A held key is a finger held on its button: down, the click, then up when
// the key is let go.
void UiSystem::pressBound(Run& run, const PointerCommand& command) {
  // A command the focus takes presses no button and records nothing, so the matching release finds
  // no entry and does nothing.
  if (command.menu != MenuCommand::None && focus_.command(canvases_, command.menu))
    return;
  // The first path that leads to a Button wins; missing objects and those without a Button are
  // passed over silently.
  for (const std::string& path : command.paths) {
    GameObject* object = run.find(path);
    Button* b = object ? object->getComponent<Button>() : nullptr;
    if (!b)
      continue;
    Vec3 at = object->transform().position();
    // Finger id -1 marks a pointer that is no finger; the object's own position stands in for the
    // touch point.
    sendPointerDown(*object, {-1, {at.x, at.y}, {at.x, at.y}, Ref<GameObject>(object)});
    // Keyed by the whole path list, so the release reaches this same object even if the paths
    // would by then lead to another.
    boundPresses_.emplace_back(command.paths, Ref<GameObject>(object));
    // The pointer-down handlers may have taken the button off.
    if (Button* still = object->getComponent<Button>())
      still->click();
    return;
  }
}

void UiSystem::releaseBound(const PointerCommand& command) {
  auto held = std::find_if(boundPresses_.begin(), boundPresses_.end(),
                           [&command](const auto& p) { return p.first == command.paths; });
  if (held == boundPresses_.end())
    return;
  Ref<GameObject> object = held->second;
  // Erased before the handlers run; the copied Ref tells whether the object still exists.
  boundPresses_.erase(held);
  if (!object)
    return;
  Vec3 at = object->transform().position();
  sendPointerUp(*object, {-1, {at.x, at.y}, {at.x, at.y}, Ref<GameObject>(object)});
}

void UiSystem::runCommand(Run& run, const PointerCommand& command) {
  // The bound kinds go by a list of paths and are handled before the single `path` is looked up.
  if (command.kind == PointerCommand::PressBound) {
    pressBound(run, command);
    return;
  }
  if (command.kind == PointerCommand::ReleaseBound) {
    releaseBound(command);
    return;
  }
  GameObject* object = run.find(command.path);
  if (!object) {
    run.log().errorOnce("input-path:" + command.path,
                        "input script: no active object at \"" + command.path + "\"");
    return;
  }
  PointerEvent e{-1, {}, {}, Ref<GameObject>(object)};
  Vec3 at = object->transform().position();
  e.position = e.pressPosition = {at.x, at.y};
  switch (command.kind) {
    case PointerCommand::Press:
      // A scripted press is the bare click, with no pointer down or up around it.
      if (Button* b = object->getComponent<Button>()) {
        b->click();
      } else {
        run.log().errorOnce("input-press:" + command.path,
                            "input script: " + command.path + " has no Button to press");
      }
      break;
    case PointerCommand::Down:
      sendPointerDown(*object, e);
      break;
    case PointerCommand::Up:
      sendPointerUp(*object, e);
      break;
    case PointerCommand::PressBound:
    case PointerCommand::ReleaseBound:
      break;
  }
}

void UiSystem::beginFrame(Run& run) {
  Vec2 screen = input_.screenSize();
  focus_.setScreen(screen);
  for (std::size_t i = 0; i < canvases_.size(); ++i) {
    if (Canvas* c = canvases_[i].get())
      c->fitScreen(screen);
  }
  // Handlers may open panels or change scenes; every step re-reads its refs.
  for (const Touch& t : input_.touches()) {
    switch (t.phase) {
      case TouchPhase::Began:
        pressed(t);
        break;
      case TouchPhase::Moved:
        moved(t);
        break;
      case TouchPhase::Stationary:
        break;
      case TouchPhase::Ended:
      case TouchPhase::Cancelled:
        lifted(t);
        break;
    }
  }
  for (const PointerCommand& command : input_.pointerCommands())
    runCommand(run, command);
  // Runs last, so the focus works on the canvases as this frame's handlers left them.
  focus_.beginFrame(canvases_, input_.navigatingByKeys());
}

UiSystem& installUi(Run& run) {
  if (UiSystem* existing = run.system<UiSystem>())
    return *existing;
  // Comes first because the UI system keeps a reference to the input system.
  InputSystem& input = installInput(run);
  return run.addSystem(std::make_unique<UiSystem>(input));
}

}  // namespace qv
