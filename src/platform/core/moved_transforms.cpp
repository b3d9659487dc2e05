#include "platform/core/moved_transforms.h"

namespace qv {

void MovedTransforms::reset() {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Transform* t = entries_[i];
    if (!t)
      continue;
    if (i < keepFrom_)
      t->listedAsMoved_ = false;
    else
      entries_[kept++] = t;
  }
  entries_.resize(kept);
  keepFrom_ = 0;
  ++generation_;
}

void MovedTransforms::dropDestroyed() {
  for (Transform*& t : entries_) {
    // A child's memory goes with a destroyed ancestor's, flagged or not.
    for (const Transform* p = t; p; p = p->parent()) {
      if (p->gameObject().isDestroyed()) {
        t = nullptr;
        break;
      }
    }
  }
}

}  // namespace qv
