#pragma once
// Builds meshes from a few primitives, in the game's own coordinates (metres,
// left-handed, y up). Each primitive brings its own vertices, so hard edges
// stay hard; lathed surfaces share normals along their rings.

#include <vector>

#include "platform/core/math.h"
#include "platform/render/mesh.h"

namespace models {

using qv::Vec2;
using qv::Vec3;

// Where a primitive goes: an origin and three unit axes (its x, y, z).
struct Frame {
  Vec3 origin;
  Vec3 x = Vec3::right(), y = Vec3::up(), z = Vec3::forward();

  Vec3 point(Vec3 local) const { return origin + x * local.x + y * local.y + z * local.z; }
  Vec3 direction(Vec3 local) const { return x * local.x + y * local.y + z * local.z; }
  static Frame at(Vec3 origin) { return {origin}; }
  // The primitive's y axis along `axis` (one of the world's axes or any unit vector).
  static Frame along(Vec3 origin, Vec3 axis);
  // Turned about the world's y axis by `degrees`.
  Frame turned(float degrees) const;
};

// A point of a lathe profile: distance from the axis and height along it.
struct ProfilePoint {
  float radius, height;
};

class Builder {
 public:
  // A triangle with one normal at each corner; the winding is settled from the normals.
  void triangle(const qv::Vertex& a, const qv::Vertex& b, const qv::Vertex& c);
  // A flat quad, corners in order around it.
  void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal);
  // A box of `size` centred on the frame's origin.
  void box(const Frame& f, Vec3 size);
  // A box with its edges bevelled by `bevel` (a chamfer, one facet).
  void roundedBox(const Frame& f, Vec3 size, float bevel);
  // A surface of revolution about the frame's y axis. With `smooth` the
  // normals are shared where profile segments meet; otherwise each segment
  // is its own band with hard edges. A profile starting or ending on the
  // axis closes itself.
  void lathe(const Frame& f, const std::vector<ProfilePoint>& profile, int segments, bool smooth);
  // A flat shape in the frame's xz plane, a star-shaped outline about the
  // origin, from y = 0 to y = `height`: top, bottom and side walls.
  void extrude(const Frame& f, const std::vector<Vec2>& outline, float height);
  // A ring (washer) in the frame's xz plane from y = 0 to y = `height`.
  void ring(const Frame& f, float inner, float outer, float height, int segments);

  // Moves every vertex so the bounding box's base centre (or its centre)
  // sits on the origin.
  void centreBase();
  void centre();

  const qv::MeshData& mesh() const { return mesh_; }

 private:
  qv::MeshData mesh_;
};

// A rounded rectangle outline, `size` across, corners of radius `r`.
std::vector<Vec2> roundedRect(Vec2 size, float r, int cornerSteps);

}  // namespace models
