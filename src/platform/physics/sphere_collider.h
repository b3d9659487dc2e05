/*
 * A collider that describes itself as a sphere, reading the current radius at each shape() call.
 */
#pragma once

#include "platform/physics/collider.h"

namespace qv {

class SphereCollider : public Collider {
  QV_TYPE(SphereCollider)
 public:
  float radius = 0.5f;

  ColliderShape shape() const override {
    ColliderShape s;
    s.kind = ColliderShape::Sphere;
    s.radius = radius;
    return s;
  }
};

}  // namespace qv
