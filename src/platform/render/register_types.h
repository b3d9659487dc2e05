#pragma once

namespace qv {

class Registry;

// Camera, MeshRenderer, Light, and the Material and Mesh assets.
void registerRenderTypes(Registry& registry);

}  // namespace qv
