/*
 * Hands the render layer's three components and two assets to the registry by C++ type, with one
 * add call each.
 */
#include "platform/render/register_types.h"

#include "platform/core/registry.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace qv {

void registerRenderTypes(Registry& registry) {
  registry.add<Camera>();
  registry.add<MeshRenderer>();
  registry.add<Light>();
  registry.add<Material>();
  registry.add<Mesh>();
}

}  // namespace qv
