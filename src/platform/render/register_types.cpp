/*
 * Enters the render components and assets in a Registry, one add call for each type; a new type
 * needs its own line, since this function discovers nothing by itself.
 */
#include "platform/render/register_types.h"

#include "platform/core/registry.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/skinned_model.h"

namespace qv {

void registerRenderTypes(Registry& registry) {
  registry.add<Camera>();
  registry.add<MeshRenderer>();
  registry.add<Light>();
  registry.add<Material>();
  registry.add<Mesh>();
  registry.add<SkinnedMeshRenderer>();
  registry.add<SkinnedModel>();
}

}  // namespace qv
