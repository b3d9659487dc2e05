#pragma once

#include <cstdint>
#include <type_traits>

#include "platform/core/ref.h"
#include "platform/core/registry.h"
#include "platform/core/sequence.h"
#include "platform/core/type_macros.h"

namespace qv {

class GameObject;
class Transform;
class Run;
class Collider;
struct PointerEvent;

// Base of every component. Lifecycle calls come from the run: awake when its
// object first becomes active, onEnable/onDisable each time it becomes live or
// stops being live, start once before its first update, onDestroy last.
class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other) : Object(other), enabled_(other.enabled_) {}
  Component& operator=(const Component&) = delete;
  ~Component() override;

  static const TypeInfo& staticType();
  virtual const TypeInfo& type() const { return staticType(); }
  static void reflect(TypeBuilder<Component>&) {}

  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void fixedUpdate() {}
  virtual void lateUpdate() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerExit(Collider&) {}
  virtual void onPointerDown(const PointerEvent&) {}
  virtual void onPointerUp(const PointerEvent&) {}

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled, on an object active in the hierarchy, not destroyed.
  bool isActiveAndEnabled() const { return live_; }

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  Run& run() const;
  // The run, or null while the component is not part of one (a template).
  Run* runIfAttached() const;

  template <class T>
  T* getComponent() const;

  // Starts a timed sequence; it runs at once up to its first wait.
  void startSequence(Sequence sequence);
  void stopAllSequences();

 private:
  friend class GameObject;
  friend class Run;

  GameObject* owner_ = nullptr;
  std::uint64_t order_ = 0;  // scene order, among all components of the run
  bool enabled_ = true;
  bool live_ = false;
  bool awoken_ = false;
  bool started_ = false;
  bool pendingStart_ = false;
  // Its places in the run's per-phase dispatch lists, their pending inserts
  // and the start queue (-1: not there), so leaving them costs O(1).
  int dispatchSlot_[3] = {-1, -1, -1};
  int pendingSlot_[3] = {-1, -1, -1};
  int startSlot_ = -1;
  // Bumped to stop every sequence it runs at once: each remembers the value
  // it started under.
  std::uint32_t sequenceEpoch_ = 0;
};

template <class T>
unsigned overriddenCallbacks() {
  unsigned c = 0;
  if (!std::is_same_v<decltype(&T::awake), void (Component::*)()>)
    c |= kAwake;
  if (!std::is_same_v<decltype(&T::onEnable), void (Component::*)()>)
    c |= kOnEnable;
  if (!std::is_same_v<decltype(&T::start), void (Component::*)()>)
    c |= kStart;
  if (!std::is_same_v<decltype(&T::update), void (Component::*)()>)
    c |= kUpdate;
  if (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>)
    c |= kFixedUpdate;
  if (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>)
    c |= kLateUpdate;
  if (!std::is_same_v<decltype(&T::onDisable), void (Component::*)()>)
    c |= kOnDisable;
  if (!std::is_same_v<decltype(&T::onDestroy), void (Component::*)()>)
    c |= kOnDestroy;
  return c;
}

}  // namespace qv

// Component::getComponent is defined in game_object.h, where GameObject is complete.
#include "platform/core/game_object.h"
