#pragma once

#include <string>

#include "platform/core/asset.h"
#include "platform/core/math.h"

namespace qv {

// How a surface looks: a colour, an optional texture (a procedural one by
// name, such as "wallpaper", or an image file under content/textures/) and
// the light it gives off by itself.
class Material : public Asset {
  QV_TYPE(Material)
 public:
  Material() = default;
  Material(const Material& other);

  Color color{1, 1, 1, 1};
  std::string texture;
  Color emission{0, 0, 0, 1};
  // Texture repeats per metre (world mapping) or per mesh (mesh mapping).
  Vec2 tiling{1, 1};
  // World mapping keeps the texel size the same on a stretched box, which is
  // what walls and floors want; posters and screens use the mesh's own UVs.
  bool worldMapping = true;

 private:
  friend class ScenePass;
  int gpuSlot_ = -1;
};

}  // namespace qv
