#pragma once

#include <optional>

#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace qv {

// An upright capsule moved by code: move() sweeps it through the world and
// slides it along what it meets. Disable it to place the object exactly.
class CharacterController : public Collider {
  QV_TYPE(CharacterController)
 public:
  float radius = 0.5f;
  // Total height, caps included.
  float height = 2.0f;
  // Ledges up to this height are climbed by a horizontal move.
  float stepOffset = 0.3f;
  // Steepest walkable ground, degrees.
  float slopeLimit = 45.0f;
  // Gap kept between the capsule and what it touches.
  float skinWidth = 0.08f;

  ColliderShape shape() const override {
    ColliderShape s;
    s.kind = ColliderShape::Capsule;
    s.radius = radius;
    s.height = height;
    s.upright = true;
    return s;
  }

  // World-space displacement, metres. Does nothing while the controller is
  // not live.
  void move(Vec3 delta);

  // The last move touched ground below the capsule.
  bool isGrounded() const { return grounded_; }
  // What the last move achieved, metres per second of scaled time.
  Vec3 velocity() const { return velocity_; }

 private:
  Vec3 walk(Vec3 from, Vec3 horizontal, bool wasGrounded);
  Vec3 slide(Vec3 from, Vec3 delta, bool& metSteep);
  std::optional<SweepHit> sweepDown(Vec3& center, float distance);
  bool standsOn(const SweepHit& hit, Vec3 center);

  bool grounded_ = false;
  Vec3 velocity_{};
};

}  // namespace qv
