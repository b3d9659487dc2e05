/*
 * Registers the mesh collider type and reflects its vertex and triangle lists by name.
 */
#include "platform/physics/mesh_collider.h"

namespace qv {

QV_DEFINE_TYPE(MeshCollider, "MeshCollider", Collider)

void MeshCollider::reflect(TypeBuilder<MeshCollider>& type) {
  type.field("vertices", &MeshCollider::vertices).field("triangles", &MeshCollider::triangles);
}

}  // namespace qv
