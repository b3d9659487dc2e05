#pragma once

#include <vector>

#include "platform/physics/collider.h"

namespace qv {

// A static triangle mesh in the object's local space: three indices into
// `vertices` per triangle. Meant for level geometry that does not move.
class MeshCollider : public Collider {
  QV_TYPE(MeshCollider)
 public:
  std::vector<Vec3> vertices;
  std::vector<int> triangles;

  ColliderShape shape() const override {
    ColliderShape s;
    s.kind = ColliderShape::Mesh;
    s.vertices = &vertices;
    s.triangles = &triangles;
    return s;
  }
};

}  // namespace qv
