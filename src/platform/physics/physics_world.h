#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

#include "platform/core/layer_mask.h"
#include "platform/core/math.h"
#include "platform/core/system.h"

namespace qv {

class Collider;
class CharacterController;
class GameObject;
class Rigidbody;

struct PhysicsSettings {
  Vec3 gravity{0, -9.81f, 0};
  bool queriesHitTriggers = false;
  // Bit j of row i: layer i collides with layer j (controllers, bodies).
  std::array<std::uint32_t, 32> layerCollisions = [] {
    std::array<std::uint32_t, 32> all{};
    all.fill(~0u);
    return all;
  }();

  // Code can set any layer number; one outside 0..31 counts as the nearest.
  LayerMask collisionsOf(int layer) const { return {layerCollisions[std::clamp(layer, 0, 31)]}; }
  bool collides(int a, int b) const { return collisionsOf(a).contains(std::clamp(b, 0, 31)); }
};

struct RaycastHit {
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;
  Vec3 point{};
  Vec3 normal{};
  float distance = 0;
};

struct SweepHit {
  float fraction = 1;  // of the swept distance
  Vec3 normal{};
  Vec3 point{};
};

// The run's physics: colliders, rigid bodies and the queries, on Bullet.
class PhysicsWorld : public System {
 public:
  static constexpr float kUnbounded = std::numeric_limits<float>::infinity();

  explicit PhysicsWorld(PhysicsSettings settings = {});
  ~PhysicsWorld() override;

  const PhysicsSettings& settings() const { return settings_; }

  // Closest hit along the ray, skipping colliders that contain `origin` and,
  // unless the settings say otherwise, triggers.
  std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance = kUnbounded,
                                    LayerMask mask = LayerMask::defaultRaycast());
  // Any collider of `mask` touching the sphere.
  bool checkSphere(Vec3 center, float radius, LayerMask mask = LayerMask::defaultRaycast());

  void beginFrame(Run& run) override;
  void fixedStep(Run& run) override;
  void sceneActivated(Run& run, Scene& scene) override;
  void shutdown(Run& run) override;

  // --- used by the physics components
  void addCollider(Collider& c);
  void removeCollider(Collider& c);
  // The collider's transform was just written by physics code.
  void colliderMoved(Collider& c);
  void addBody(Rigidbody& body);
  void removeBody(Rigidbody& body);
  // Sweeps the controller's capsule between two centres.
  std::optional<SweepHit> sweep(const CharacterController& c, Vec3 from, Vec3 to);
  // Pushes the capsule at `center` out of the solids it overlaps.
  Vec3 depenetrate(const CharacterController& c, Vec3 center);

  // How many colliders the world holds (tests, benchmarks).
  std::size_t colliderCount() const;

  // The Bullet side; opaque outside the physics sources.
  struct Impl;

 private:
  PhysicsSettings settings_;
  std::unique_ptr<Impl> impl_;
};

PhysicsWorld& installPhysics(Run& run, PhysicsSettings settings = {});

}  // namespace qv
