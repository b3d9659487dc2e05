#pragma once

#include "platform/physics/collider.h"

namespace qv {

class CapsuleCollider : public Collider {
  QV_TYPE(CapsuleCollider)
 public:
  float radius = 0.5f;
  // Total height, caps included.
  float height = 2.0f;
  // Axis of the height: 0 x, 1 y, 2 z.
  int direction = 1;

  ColliderShape shape() const override {
    ColliderShape s;
    s.kind = ColliderShape::Capsule;
    s.radius = radius;
    s.height = height;
    s.axis = direction;
    return s;
  }
};

}  // namespace qv
