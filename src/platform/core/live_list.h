#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "platform/core/invariant.h"

namespace qv {

// A component's place in a LiveList. A copy starts outside every list: an
// instantiated copy joins on its own onEnable, never in its original's slot.
struct LiveSlot {
  int index = -1;
  LiveSlot() = default;
  LiveSlot(const LiveSlot&) {}
  LiveSlot& operator=(const LiveSlot&) { return *this; }
};

// The live components of one kind, in no particular order. Each knows its
// slot, so joining and leaving cost O(1), and storage grows only when more
// are live at once than ever before. Members leave on onDisable, which the
// run calls before it destroys a live component, so no pointer dangles.
template <class T>
class LiveList {
 public:
  // False when it was already in.
  bool add(T& c) {
    if (c.liveSlot_.index >= 0)
      return false;
    c.liveSlot_.index = int(items_.size());
    items_.push_back(&c);
    return true;
  }

  void remove(T& c) {
    int slot = c.liveSlot_.index;
    QV_INVARIANT(slot < 0 || (std::size_t(slot) < items_.size() && items_[std::size_t(slot)] == &c),
                 "a live member's slot holds that member");
    if (slot < 0 || std::size_t(slot) >= items_.size() || items_[std::size_t(slot)] != &c)
      return;
    items_[std::size_t(slot)] = items_.back();
    items_[std::size_t(slot)]->liveSlot_.index = slot;
    items_.pop_back();
    c.liveSlot_.index = -1;
  }

  void clear() {
    for (T* c : items_)
      c->liveSlot_.index = -1;
    items_.clear();
  }

  std::span<T* const> items() const { return items_; }

 private:
  std::vector<T*> items_;
};

}  // namespace qv
