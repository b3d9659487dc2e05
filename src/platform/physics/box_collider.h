/*
 * A collider that describes itself as a box, building the description afresh from its current size
 * on each call.
 */
#pragma once

#include "platform/physics/collider.h"

namespace qv {

class BoxCollider : public Collider {
  QV_TYPE(BoxCollider)
 public:
  Vec3 size = Vec3::one();

  ColliderShape shape() const override {
    ColliderShape s;
    s.kind = ColliderShape::Box;
    s.size = size;
    return s;
  }
};

}  // namespace qv
