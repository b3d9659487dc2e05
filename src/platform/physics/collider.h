#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace qv {

class PhysicsWorld;

// A slot index in the physics world. A copy (instantiate) starts unattached,
// so the copy registers its own body when it becomes live.
class BodyHandle {
 public:
  BodyHandle() = default;
  BodyHandle(const BodyHandle&) {}
  BodyHandle& operator=(const BodyHandle&) { return *this; }
  int index = -1;
  bool valid() const { return index >= 0; }
};

// What the world builds a collision shape from, in the object's local units.
struct ColliderShape {
  enum Kind { Box, Sphere, Capsule, Mesh } kind = Box;
  Vec3 size = Vec3::one();  // box: full extents
  float radius = 0.5f;
  float height = 2.0f;  // capsule: total, caps included
  int axis = 1;         // capsule: 0 x, 1 y, 2 z
  // Upright shapes ignore the object's rotation (the character controller).
  bool upright = false;
  const std::vector<Vec3>* vertices = nullptr;
  const std::vector<int>* triangles = nullptr;
};

// A volume in the physics world: solid, or a trigger that reports entry and
// exit. It is in the world while it is live and follows its object's moves.
class Collider : public Component {
  QV_TYPE(Collider)
 public:
  Vec3 center{};
  bool isTrigger = false;

  virtual ColliderShape shape() const = 0;

  void onEnable() override;
  void onDisable() override;

  // Centre of the volume in world space.
  Vec3 worldCenter() const;

  BodyHandle handle;

 protected:
  PhysicsWorld* world_ = nullptr;
};

}  // namespace qv
