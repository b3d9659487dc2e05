/*
 * Adds the physics component types to the given registry, one call per type. Collider goes in
 * ahead of SphereCollider, which derives from it; a new physics component needs its own line here.
 */
#include "platform/physics/register_types.h"

#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace qv {

void registerPhysicsTypes(Registry& registry) {
  registry.add<Collider>();
  registry.add<BoxCollider>();
  registry.add<SphereCollider>();
  registry.add<CapsuleCollider>();
  registry.add<MeshCollider>();
  registry.add<CharacterController>();
  registry.add<Rigidbody>();
}

}  // namespace qv
