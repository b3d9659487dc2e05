/*
 * Ties a collider's place in the physics world to its enabled state: enabling looks the world up
 * and adds the collider, disabling removes it and forgets the world.
 */
#include "platform/physics/collider.h"

#include "platform/core/run.h"
#include "platform/physics/physics_world.h"

namespace qv {

QV_DEFINE_TYPE(Collider, "Collider", Component)

void Collider::reflect(TypeBuilder<Collider>& type) {
  type.field("center", &Collider::center).field("isTrigger", &Collider::isTrigger);
}

void Collider::onEnable() {
  world_ = run().system<PhysicsWorld>();
  if (!world_) {
    run().log().errorOnce("physics:none", gameObject().path() + ": " + type().name +
                                              " needs the physics world; it is left out");
    return;
  }
  world_->addCollider(*this);
}

void Collider::onDisable() {
  // Null when onEnable() found no world, so there is nothing to remove.
  if (world_)
    world_->removeCollider(*this);
  world_ = nullptr;
}

Vec3 Collider::worldCenter() const {
  const Transform& t = transform();
  // Scale still applies to an upright shape's centre, but rotation does not.
  if (shape().upright)
    return t.position() + scale(t.lossyScale(), center);
  return t.transformPoint(center);
}

}  // namespace qv
