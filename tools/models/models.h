#pragma once

#include <string>
#include <vector>

#include "platform/render/mesh.h"

namespace models {

struct Model {
  std::string file;  // under content/meshes/
  qv::MeshData mesh;
};

// Every model of the game, the same on every run. Items rest on their base
// (origin at the base centre, as they lie on a table), except the coin,
// which spins about its centre.
std::vector<Model> allModels();

}  // namespace models
