/*
 * Lists the material's named fields and defines its copy.
 */
#include "platform/render/material.h"

namespace qv {

QV_DEFINE_TYPE(Material, "Material", Asset)

void Material::reflect(TypeBuilder<Material>& type) {
  type.field("color", &Material::color)
      .field("texture", &Material::texture)
      .field("emission", &Material::emission)
      .field("tiling", &Material::tiling)
      .field("worldMapping", &Material::worldMapping);
}

// Leaves gpuSlot_ at -1, so a copy does not take over the original's slot. A new field has to be
// added here by hand.
Material::Material(const Material& other)
    : Asset(other),
      color(other.color),
      texture(other.texture),
      emission(other.emission),
      tiling(other.tiling),
      worldMapping(other.worldMapping) {}

}  // namespace qv
