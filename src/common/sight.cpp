/*
 * Turns the eye towards the target and casts a ray along its new forward, for either any hit or a
 * tagged one.
 */
#include "common/sight.h"

#include <optional>

#include "common/fault.h"
#include "platform/physics/physics_world.h"

namespace common {

namespace {

std::optional<qv::RaycastHit> castSight(const qv::Component& c, qv::Transform& eye,
                                        qv::Vec3 target) {
  // The eye stays turned whatever the result. The ray does not stop at the target, so something
  // behind it can be the hit.
  eye.lookAt(target);
  qv::PhysicsWorld* physics = requireSystem<qv::PhysicsWorld>(c, "physics world");
  if (!physics)
    return std::nullopt;
  return physics->raycast(eye.position(), eye.forward());
}

}  // namespace

bool sightRayHits(const qv::Component& c, qv::Transform& eye, qv::Vec3 target) {
  return castSight(c, eye, target).has_value();
}

bool sightRayHitsTagged(const qv::Component& c, qv::Transform& eye, qv::Vec3 target,
                        std::string_view tag) {
  std::optional<qv::RaycastHit> hit = castSight(c, eye, target);
  return hit && hit->gameObject && hit->gameObject->compareTag(tag);
}

}  // namespace common
