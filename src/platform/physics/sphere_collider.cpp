/*
 * Defines the sphere collider's type under its Collider base and exposes its radius.
 */
#include "platform/physics/sphere_collider.h"

namespace qv {

QV_DEFINE_TYPE(SphereCollider, "SphereCollider", Collider)

void SphereCollider::reflect(TypeBuilder<SphereCollider>& type) {
  type.field("radius", &SphereCollider::radius);
}

}  // namespace qv
