#pragma once

#include <string>

#include "platform/render/mesh.h"

namespace models {

// The mesh as Wavefront OBJ text in the right-handed space files use (z
// mirrored), with positions, texture coordinates and normals, each written
// once; fixed precision, so the same mesh gives the same bytes.
std::string objText(const std::string& name, const qv::MeshData& mesh);

}  // namespace models
