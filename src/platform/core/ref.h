#pragma once
// Every object the engine hands out (game objects, transforms, components,
// assets) carries an anchor: a small shared cell that points at the object
// while it lives and is cleared when it is destroyed. References hold the
// cell, never the object, so they read as absent afterwards and cannot dangle,
// even past the end of the run that made them.

#include <cstddef>
#include <memory>

namespace qv {

class Object {
 public:
  Object() : anchor_(std::make_shared<Object*>(this)) {}
  Object(const Object&) : Object() {}
  Object& operator=(const Object&) { return *this; }
  virtual ~Object() { *anchor_ = nullptr; }

  // True from destruction (immediate or queued) on; such an object is
  // skipped by every search and callback.
  bool isDestroyed() const { return destroyed_; }

  const std::shared_ptr<Object*>& anchor() const { return anchor_; }

 protected:
  // Clears every reference at once; the memory itself may live a little longer.
  void detachAnchor() { *anchor_ = nullptr; }

 private:
  friend class Run;
  std::shared_ptr<Object*> anchor_;
  bool destroyed_ = false;
};

// Untyped view of a reference, for the loader and for remapping copies.
class RefBase {
 public:
  RefBase() = default;
  explicit RefBase(const Object* target) { assign(target); }

  Object* raw() const { return cell_ ? *cell_ : nullptr; }
  void assign(const Object* target) { cell_ = target ? target->anchor() : nullptr; }
  void reset() { cell_.reset(); }
  explicit operator bool() const { return raw() != nullptr; }

 protected:
  std::shared_ptr<Object*> cell_;
};

template <class T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const T* target) : RefBase(target) {}

  T* get() const { return static_cast<T*>(raw()); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
};

}  // namespace qv
