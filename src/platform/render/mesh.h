#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/math.h"

namespace qv {

struct Vertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
};

// Triangles on the CPU side, counter-clockwise seen from outside.
struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
  // Radius of a sphere about the local origin that holds every vertex.
  float boundingRadius() const;
};

// The shapes every scene can name: "box", "plane", "cylinder", "sphere",
// "quad", "capsule", each about one metre across. False for another name.
bool builtinMesh(std::string_view name, MeshData& out);

// A mesh from a file under content/ (Wavefront OBJ: v, vt, vn, f).
class Mesh : public Asset {
  QV_TYPE(Mesh)
 public:
  std::string file;
};

// Parses OBJ text; on failure returns false with `error` naming the line.
bool parseObj(std::string_view text, MeshData& out, std::string& error);

}  // namespace qv
