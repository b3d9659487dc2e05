/*
 * Defines the capsule collider's type under Collider and describes its radius, total height and
 * axis index for reflection.
 */
#include "platform/physics/capsule_collider.h"

namespace qv {

QV_DEFINE_TYPE(CapsuleCollider, "CapsuleCollider", Collider)

void CapsuleCollider::reflect(TypeBuilder<CapsuleCollider>& type) {
  type.field("radius", &CapsuleCollider::radius)
      .field("height", &CapsuleCollider::height)
      .field("direction", &CapsuleCollider::direction);
}

}  // namespace qv
