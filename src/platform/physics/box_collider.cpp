/*
 * Defines the box collider's type and describes its size field for reflection.
 */
#include "platform/physics/box_collider.h"

namespace qv {

QV_DEFINE_TYPE(BoxCollider, "BoxCollider", Collider)

void BoxCollider::reflect(TypeBuilder<BoxCollider>& type) {
  type.field("size", &BoxCollider::size);
}

}  // namespace qv
