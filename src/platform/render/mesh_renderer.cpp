/*
 * Keeps a mesh renderer in the Renderer's list from enable to disable; without a Renderer in the
 * run, both hooks do nothing.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/core/run.h"
#include "platform/render/renderer.h"

namespace qv {

QV_DEFINE_TYPE(MeshRenderer, "MeshRenderer", Component)

void MeshRenderer::reflect(TypeBuilder<MeshRenderer>& type) {
  type.field("mesh", &MeshRenderer::mesh).field("material", &MeshRenderer::material);
}

// The list slot and the cached mesh, matrix and bounds are not copied, so the copy resolves its
// own.
MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Component(other), mesh(other.mesh), material(other.material) {}

void MeshRenderer::onEnable() {
  if (auto* r = run().system<Renderer>())
    r->add(*this);
}

void MeshRenderer::onDisable() {
  if (auto* r = run().system<Renderer>())
    r->remove(*this);
}

}  // namespace qv
