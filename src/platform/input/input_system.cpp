/*
 * Collects finger events and pointer commands as they arrive and turns them into one consistent
 * set per frame in beginFrame. A finger's record starts as Began, is then Moved or Stationary, and
 * stays for one frame as Ended or Cancelled before it is removed. An event that would hide one of
 * these steps waits for the next frame, and later events of the same finger wait behind it.
 */
#include "platform/input/input_system.h"

#include <algorithm>
#include <memory>

#include "platform/core/run.h"

namespace qv {

namespace {

bool isOver(TouchPhase phase) {
  return phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
}

}  // namespace

InputSystem::InputSystem(int screenWidth, int screenHeight)
    : screenWidth_(screenWidth), screenHeight_(screenHeight) {}

void InputSystem::setScreenSize(int width, int height) {
  screenWidth_ = std::max(width, 1);
  screenHeight_ = std::max(height, 1);
}

void InputSystem::setLayout(const TouchLayout& layout) {
  layout_ = layout;
  ++layoutGeneration_;
}

bool InputSystem::inLookHalf(Vec2 position) const {
  // The middle column counts as right: at width 1000, x = 500 is in the look half, or outside it
  // for a left-handed layout.
  bool right = position.x >= 0.5f * float(screenWidth_);
  return right != layout_.leftHanded;
}

Vec2 InputSystem::lookLanding() const {
  float x = layout_.leftHanded ? 0.25f : 0.75f;
  return {x * float(screenWidth_), 0.5f * float(screenHeight_)};
}

Vec2 InputSystem::stick() const {
  // A deflected script stick wins outright over the device; the two are not added.
  if (scriptStick_.x != 0 || scriptStick_.y != 0)
    return scriptStick_;
  return deviceStick_;
}

void InputSystem::fingerDown(int id, Vec2 position) {
  // Only real fingers have ids below kMouseFinger, so the mouse does not bring up the touch
  // controls. Look fingers, from kFirstLookFinger up, also leave key navigation on.
  if (id < kMouseFinger)
    touchControlsShown_ = true;
  if (id < kFirstLookFinger)
    navigatingByKeys_ = false;
  push(Event::Down, id, position);
}
void InputSystem::fingerMove(int id, Vec2 position) {
  push(Event::Move, id, position);
}
void InputSystem::fingerUp(int id, Vec2 position) {
  push(Event::Up, id, position);
}
void InputSystem::fingerCancel(int id) {
  push(Event::Cancel, id, {});
}

void InputSystem::scriptTouch(int id, TouchAction action, float x, float y) {
  switch (action) {
    case TouchAction::Down:
      fingerDown(id, {x, y});
      break;
    case TouchAction::Move:
      fingerMove(id, {x, y});
      break;
    case TouchAction::Up:
      fingerUp(id, {x, y});
      break;
  }
}

void InputSystem::pressBound(const std::vector<std::string>& paths, MenuCommand menu) {
  pendingCommands_.push_back({PointerCommand::PressBound, {}, paths, menu});
}

void InputSystem::releaseBound(const std::vector<std::string>& paths) {
  pendingCommands_.push_back({PointerCommand::ReleaseBound, {}, paths});
}

void InputSystem::scriptPress(std::string path) {
  pendingCommands_.push_back({PointerCommand::Press, std::move(path)});
}

void InputSystem::scriptPointer(std::string path, bool down) {
  pendingCommands_.push_back({down ? PointerCommand::Down : PointerCommand::Up, std::move(path)});
}

void InputSystem::push(Event::Kind kind, int id, Vec2 position) {
  events_.push_back({kind, id, position});
}

// Skips records that are over, so an id that ended this frame counts as not touching.
InputSystem::Record* InputSystem::live(int id) {
  for (Record& r : records_) {
    if (r.touch.fingerId == id && !isOver(r.touch.phase))
      return &r;
  }
  return nullptr;
}

bool InputSystem::endedThisFrame(int id) const {
  for (const Record& r : records_) {
    if (r.touch.fingerId == id && isOver(r.touch.phase))
      return true;
  }
  return false;
}

bool InputSystem::isDeferred(int id) const {
  return std::find(deferredIds_.begin(), deferredIds_.end(), id) != deferredIds_.end();
}

// A finger must be listed as Began before it moves or ends, and an ended one
// before the same id lands again, or a tap shorter than a frame would be lost.
bool InputSystem::apply(const Event& e) {
  // False means the event must wait for the next frame; true means it is finished with, even when
  // it was ignored.
  Record* r = live(e.id);
  switch (e.kind) {
    case Event::Down:
      if (r) {
        if (r->touch.phase == TouchPhase::Began)
          return false;
        // A second landing of a finger that is already down only moves it.
        r->touch.position = e.position;
        return true;
      }
      if (endedThisFrame(e.id))
        return false;
      // No hand has more fingers; beyond them a flood of landings would make
      // every later event search all of them.
      if (records_.size() >= kMaxTouches) {
        ++droppedTouches_;
        return true;
      }
      records_.push_back({{e.id, e.position, {}, TouchPhase::Began}, e.position});
      return true;
    case Event::Move:
      // A finger without a live record, such as one dropped at the limit, has its moves and lifts
      // ignored.
      if (!r)
        return true;
      if (r->touch.phase == TouchPhase::Began)
        return false;
      r->touch.position = e.position;
      return true;
    case Event::Up:
    case Event::Cancel:
      if (!r)
        return true;
      if (r->touch.phase == TouchPhase::Began)
        return false;
      if (e.kind == Event::Up) {
        r->touch.position = e.position;
        r->touch.phase = TouchPhase::Ended;
      } else {
        // A cancel carries no position, so the last known one stays.
        r->touch.phase = TouchPhase::Cancelled;
      }
      return true;
  }
  return true;
}

void InputSystem::beginFrame(Run& run) {
  // Commands queued from here on go to the pending list and wait for the next beginFrame; those of
  // the previous frame are discarded.
  commands_.swap(pendingCommands_);
  pendingCommands_.clear();

  // Fingers that ended were visible for the whole last frame and can go now, which also frees
  // their ids to land again.
  std::erase_if(records_, [](const Record& r) { return isOver(r.touch.phase); });
  for (Record& r : records_)
    r.touch.phase = TouchPhase::Stationary;

  deferred_.clear();
  deferredIds_.clear();
  for (const Event& e : events_) {
    // Once one event of a finger waits, its later ones must too, or they would overtake it. Down,
    // Move and Up arriving together show Began in this frame; the next applies the other two and
    // shows Ended.
    bool waiting = isDeferred(e.id);
    if (waiting || !apply(e)) {
      deferred_.push_back(e);
      if (!waiting)
        deferredIds_.push_back(e.id);
    }
  }
  // Deferred events stay in arrival order, and new ones queue behind them.
  events_.swap(deferred_);
  if (droppedTouches_ > 0 && !reportedDrop_) {
    reportedDrop_ = true;
    run.log().warning("input: more than " + std::to_string(kMaxTouches) +
                      " fingers at once; the ones past them are ignored");
  }
  droppedTouches_ = 0;

  touches_.clear();
  for (Record& r : records_) {
    Touch& t = r.touch;
    // Measured from the position shown last frame, so several moves add up: 10 to 14 to 20 gives a
    // delta of 10.
    t.deltaPosition = t.phase == TouchPhase::Began ? Vec2{} : t.position - r.previous;
    if (t.phase == TouchPhase::Stationary && !(t.deltaPosition == Vec2{}))
      t.phase = TouchPhase::Moved;
    r.previous = t.position;
    touches_.push_back(t);
  }
}

InputSystem& installInput(Run& run, int screenWidth, int screenHeight) {
  if (InputSystem* existing = run.system<InputSystem>())
    return *existing;
  return run.addSystem(std::make_unique<InputSystem>(screenWidth, screenHeight));
}

}  // namespace qv
