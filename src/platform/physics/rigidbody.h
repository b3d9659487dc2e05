#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/collider.h"

namespace qv {

// A body integrated by the physics step and written back to its transform.
// Its shape is the first solid collider on the same object.
class Rigidbody : public Component {
  QV_TYPE(Rigidbody)
 public:
  float mass = 1.0f;
  bool useGravity = true;
  bool isKinematic = false;
  bool freezeRotation = false;
  // Metres per second; writes take effect at the next physics step.
  Vec3 velocity{};

  // A force in newtons acting through the next physics step.
  void addForce(Vec3 force) { pendingForce_ += force; }

  void onEnable() override;
  void onDisable() override;

  BodyHandle handle;

 private:
  friend class PhysicsWorld;
  Vec3 pendingForce_{};
  PhysicsWorld* world_ = nullptr;
};

}  // namespace qv
