#pragma once
// The run's list of moved transforms, so physics (and anything else that
// mirrors placements) follows moves at the cost of what moved rather than
// comparing every object's stamp each frame.
//
// Rules:
// - An entry is the transform whose setter ran (or that was reparented,
//   instantiated or attached): its whole subtree moved with it.
// - A transform is listed once until the list is reset (a flag on it). A
//   reader that must also see its later moves in the same frame keeps what it
//   found under the entry and compares change stamps again.
// - Readers hold a Cursor and read what is new. The run resets the list once
//   a frame, right after every system's beginFrame, so a reader that reads to
//   the end in its beginFrame misses nothing. Entries made during those
//   beginFrames survive the reset, since a later system may move what an
//   earlier one has already read past. A reset starts a new generation:
//   cursors of an older one read again from the front. A reader compares
//   stamps under its notes once more before dropping them for a new
//   generation, since a later beginFrame may have moved a listed transform.
// - Before destroyed objects are freed their entries are dropped, so a reader
//   never meets freed memory.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/game_object.h"

namespace qv {

class MovedTransforms {
 public:
  struct Cursor {
    std::size_t next = 0;
    std::uint64_t generation = 0;
  };

  void record(Transform& t) {
    if (t.listedAsMoved_)
      return;
    t.listedAsMoved_ = true;
    entries_.push_back(&t);
  }

  // Calls visit(Transform&) for each live entry past the cursor and moves the
  // cursor to the end.
  template <class Visit>
  void read(Cursor& cursor, Visit&& visit) const {
    if (cursor.generation != generation_)
      cursor = {0, generation_};
    // Index loop: a visit may move more transforms.
    for (; cursor.next < entries_.size(); ++cursor.next) {
      Transform* t = entries_[cursor.next];
      if (t && !t->gameObject().isDestroyed())
        visit(*t);
    }
  }

  // The run's two calls around the systems' beginFrame.
  void beforeSystems() { keepFrom_ = entries_.size(); }
  void reset();
  // Before destroyed objects' memory is freed.
  void dropDestroyed();

  std::size_t size() const { return entries_.size(); }
  std::uint64_t generation() const { return generation_; }

 private:
  std::vector<Transform*> entries_;  // null: dropped
  std::size_t keepFrom_ = 0;
  std::uint64_t generation_ = 1;
};

}  // namespace qv
