#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/live_list.h"
#include "platform/render/material.h"
#include "platform/render/matrix.h"

namespace qv {

// Draws a mesh (a built-in shape by name, or a Mesh asset's name) with a material.
class MeshRenderer : public Component {
  QV_TYPE(MeshRenderer)
 public:
  MeshRenderer() = default;
  MeshRenderer(const MeshRenderer& other);

  std::string mesh = "box";
  Ref<Material> material;

  void onEnable() override;
  void onDisable() override;

 private:
  template <class>
  friend class LiveList;
  friend class ScenePass;
  LiveSlot liveSlot_;
  // What `mesh` resolved to, so a changed name is seen without a lookup per frame.
  std::string resolvedName_;
  int meshSlot_ = -1;
  // The world matrix, rebuilt only when the transform's stamp moves.
  unsigned matrixStamp_ = ~0u;
  Mat4 world_;
  float worldRadius_ = 0;
  Vec3 worldLow_, worldHigh_;
};

}  // namespace qv
