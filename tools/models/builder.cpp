/*
 * Builds triangle meshes from simple solids: boxes, turned profiles, extruded outlines and rings.
 * Each shape works in the local coordinates of a Frame and passes its faces through triangle(),
 * which adds them to the one shared mesh and settles their winding from the normals. Shapes
 * therefore have to get their normals right, but not the order of their corners. centre() and
 * centreBase() move what has been added so far, so they belong after the last shape.
 */
#include "builder.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace models {

namespace {

using qv::kPi;

// Picks a component by number, so that roundedBox() can handle the three directions in one loop.
float& axis(Vec3& v, int a) {
  return a == 0 ? v.x : a == 1 ? v.y : v.z;
}

}  // namespace

// Only the direction of up counts, not its length, but it must not be zero. The helper switches
// when up is within about 26 degrees of vertical, since the cross product of nearly parallel
// vectors is too short to normalize reliably.
Frame Frame::along(Vec3 origin, Vec3 up) {
  Frame f{origin};
  f.y = up.normalized();
  Vec3 helper = std::abs(f.y.y) < 0.9f ? Vec3::up() : Vec3::forward();
  f.x = cross(helper, f.y).normalized();
  f.z = cross(f.x, f.y).normalized();
  return f;
}

// The origin turns as well as the axes, so a frame away from the vertical axis swings around it.
// Calling this with even steps places copies in a circle.
Frame Frame::turned(float degrees) const {
  qv::Quat q = qv::Quat::angleAxis(degrees, Vec3::up());
  return {q * origin, q * x, q * y, q * z};
}

// The corners may come in either order: the face's own cross product is compared with the sum of
// the vertex normals, and b and c trade places when they agree. The normals must therefore point
// out of the solid.
void Builder::triangle(const qv::Vertex& a, const qv::Vertex& b, const qv::Vertex& c) {
  Vec3 faceCross = cross(b.position - a.position, c.position - a.position);
  // Slivers where a lathe meets its axis add nothing.
  if (faceCross.sqrMagnitude() < 1e-16f)
    return;
  // Vertices are not shared between triangles, so neighbouring faces can keep different normals
  // and texture coordinates.
  auto base = static_cast<std::uint32_t>(mesh_.vertices.size());
  mesh_.vertices.insert(mesh_.vertices.end(), {a, b, c});
  // The engine's order: counter-clockwise seen from outside once mirrored
  // into the file's right-handed space.
  if (dot(faceCross, a.normal + b.normal + c.normal) > 0)
    mesh_.indices.insert(mesh_.indices.end(), {base, base + 2, base + 1});
  else
    mesh_.indices.insert(mesh_.indices.end(), {base, base + 1, base + 2});
}

// The corners must follow the outline, as the quad is split along the line from a to c. The
// texture covers it once, from a at (0, 0) to c at (1, 1).
void Builder::quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal) {
  qv::Vertex va{a, normal, {0, 0}}, vb{b, normal, {1, 0}}, vc{c, normal, {1, 1}},
      vd{d, normal, {0, 1}};
  triangle(va, vb, vc);
  triangle(va, vc, vd);
}

void Builder::box(const Frame& f, Vec3 size) {
  roundedBox(f, size, 0);
}

// The box is centred on the frame's origin and size counts the full sides, bevel included. The
// bevel must not exceed half the shortest side, or the inset turns negative and the faces cross
// over.
void Builder::roundedBox(const Frame& f, Vec3 size, float bevel) {
  Vec3 h = size * 0.5f;
  // A size of (2, 1, 1) with a bevel of 0.1 gives h = (1, 0.5, 0.5) and in = (0.9, 0.4, 0.4).
  Vec3 in{h.x - bevel, h.y - bevel, h.z - bevel};
  auto at = [&](Vec3 local) { return f.point(local); };
  // The six faces, inset by the bevel.
  for (int a = 0; a < 3; ++a) {
    // The face looks along a, and b and c are the two directions it spreads in; a = 1 gives b = 2
    // and c = 0.
    int b = (a + 1) % 3, c = (a + 2) % 3;
    for (float s : {-1.0f, 1.0f}) {
      Vec3 n, corner[4];
      axis(n, a) = s;
      const float signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
      for (int k = 0; k < 4; ++k) {
        axis(corner[k], a) = s * axis(h, a);
        axis(corner[k], b) = signs[k][0] * axis(in, b);
        axis(corner[k], c) = signs[k][1] * axis(in, c);
      }
      quad(at(corner[0]), at(corner[1]), at(corner[2]), at(corner[3]), f.direction(n));
    }
  }
  if (bevel <= 0)
    return;
  // A chamfer along each of the twelve edges.
  for (int a = 0; a < 3; ++a) {
    // Here the edge runs along c, between a face on a and a face on b. Three directions times four
    // sign pairs make the twelve.
    int b = (a + 1) % 3, c = (a + 2) % 3;
    for (float sa : {-1.0f, 1.0f}) {
      for (float sb : {-1.0f, 1.0f}) {
        Vec3 n, p[4];
        axis(n, a) = sa;
        axis(n, b) = sb;
        for (int k = 0; k < 4; ++k) {
          // Corners 0 and 3 lie on the a face's border, 1 and 2 on the b face's. They match the
          // inset corners of those faces exactly, which leaves no gap.
          bool onA = k == 0 || k == 3;
          float sc = k < 2 ? -1.0f : 1.0f;
          axis(p[k], a) = sa * (onA ? axis(h, a) : axis(in, a));
          axis(p[k], b) = sb * (onA ? axis(in, b) : axis(h, b));
          axis(p[k], c) = sc * axis(in, c);
        }
        quad(at(p[0]), at(p[1]), at(p[2]), at(p[3]), f.direction(n.normalized()));
      }
    }
  }
  // A triangle over each corner.
  for (float sx : {-1.0f, 1.0f}) {
    for (float sy : {-1.0f, 1.0f}) {
      for (float sz : {-1.0f, 1.0f}) {
        Vec3 n = f.direction(Vec3{sx, sy, sz}.normalized());
        // Each vertex is a corner of one of the three faces that meet here, and also an end of two
        // chamfers.
        qv::Vertex a{at({sx * h.x, sy * in.y, sz * in.z}), n, {0, 0}};
        qv::Vertex b{at({sx * in.x, sy * h.y, sz * in.z}), n, {1, 0}};
        qv::Vertex c{at({sx * in.x, sy * in.y, sz * h.z}), n, {0, 1}};
        triangle(a, b, c);
      }
    }
  }
}

// Spins the profile about the frame's y axis. Its direction decides which side is outside: a wall
// listed from bottom to top faces away from the axis, one listed from top to bottom faces towards
// it. With smooth false the segments keep hard edges between them, but the surface is still shaded
// round about the axis.
void Builder::lathe(const Frame& f, const std::vector<ProfilePoint>& profile, int segments,
                    bool smooth) {
  const std::size_t n = profile.size();
  if (n < 2)
    return;
  // Each segment's outward normal in the (radius, height) plane.
  std::vector<Vec2> normals(n - 1);
  std::vector<float> along(n, 0);
  for (std::size_t i = 0; i + 1 < n; ++i) {
    Vec2 t{profile[i + 1].radius - profile[i].radius, profile[i + 1].height - profile[i].height};
    float len = t.length();
    normals[i] = len > 0 ? Vec2{t.y / len, -t.x / len} : Vec2{1, 0};
    // Distance along the profile becomes the texture's v, so uneven segments do not stretch the
    // picture.
    along[i + 1] = along[i] + len;
  }
  const float total = along[n - 1] > 0 ? along[n - 1] : 1;
  // Shared where the profile bends gently, hard where it turns a corner.
  const float creaseCos = std::cos(50 * kPi / 180);
  // The normal of a segment at one of its two ends, blended with the neighbour's there if they
  // differ by at most 50 degrees: a 45 degree bend is smoothed, a 90 degree corner stays sharp.
  // The profile's first and last points have no neighbour, even where they coincide. For segment
  // 0, other may wrap round, but the tests return before it is used.
  auto endNormal = [&](std::size_t segment, std::size_t point) {
    Vec2 own = normals[segment];
    if (!smooth)
      return own;
    std::size_t other = point == segment ? segment - 1 : segment + 1;
    if (point == segment && segment == 0)
      return own;
    if (point != segment && segment + 1 >= n - 1)
      return own;
    Vec2 next = normals[other];
    if (own.x * next.x + own.y * next.y < creaseCos)
      return own;
    Vec2 sum{own.x + next.x, own.y + next.y};
    return sum * (1 / sum.length());
  };
  // s runs up to and including segments: the last column stands where the first does but has u = 1
  // instead of 0, so the texture does not run backwards across the seam.
  auto vertexAt = [&](std::size_t point, Vec2 normal, int s) {
    float angle = 2 * kPi * float(s) / float(segments);
    float c = std::cos(angle), sn = std::sin(angle);
    const ProfilePoint& p = profile[point];
    return qv::Vertex{f.point({p.radius * c, p.height, p.radius * sn}),
                      f.direction({normal.x * c, normal.y, normal.x * sn}).normalized(),
                      {float(s) / float(segments), along[point] / total}};
  };
  for (std::size_t i = 0; i + 1 < n; ++i) {
    Vec2 n0 = endNormal(i, i), n1 = endNormal(i, i + 1);
    for (int s = 0; s < segments; ++s) {
      qv::Vertex a = vertexAt(i, n0, s), b = vertexAt(i, n0, s + 1);
      qv::Vertex c = vertexAt(i + 1, n1, s + 1), d = vertexAt(i + 1, n1, s);
      triangle(a, b, c);
      triangle(a, c, d);
    }
  }
}

// The outline lies in the frame's x and z, and the solid rises from y = 0 to height, which must be
// positive for the upper cap to face up. Both caps are fans around the middle of the outline's
// bounding box, so straight lines from there to the outline must stay inside the shape.
void Builder::extrude(const Frame& f, const std::vector<Vec2>& outline, float height) {
  if (outline.size() < 3)
    return;
  Vec2 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vec2 high{-low.x, -low.y};
  for (Vec2 p : outline) {
    low = {std::min(low.x, p.x), std::min(low.y, p.y)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y)};
  }
  // Textures are sampled from their file's first row: that row goes at +z,
  // the far side, so a picture reads upright seen from -z.
  auto uv = [&](Vec2 p) {
    return Vec2{(p.x - low.x) / (high.x - low.x), (high.y - p.y) / (high.y - low.y)};
  };
  Vec2 mid = (low + high) * 0.5f;
  for (float y : {0.0f, height}) {
    Vec3 n = f.direction({0, y > 0 ? 1.0f : -1.0f, 0});
    qv::Vertex centre{f.point({mid.x, y, mid.y}), n, uv(mid)};
    for (std::size_t i = 0; i < outline.size(); ++i) {
      Vec2 p = outline[i], q = outline[(i + 1) % outline.size()];
      triangle(centre, {f.point({p.x, y, p.y}), n, uv(p)}, {f.point({q.x, y, q.y}), n, uv(q)});
    }
  }
  for (std::size_t i = 0; i < outline.size(); ++i) {
    Vec2 p = outline[i], q = outline[(i + 1) % outline.size()];
    // Where the outline repeats a point, this edge has no length and its normal is meaningless,
    // but the quad has no area either and triangle() discards it.
    Vec2 e = q - p;
    Vec2 side = Vec2{e.y, -e.x} * (1 / e.length());
    Vec2 outward = (p + q) * 0.5f - mid;
    // The perpendicular points outward for one direction of travel only. Flipping it when it
    // points towards the middle lets the outline run either way round.
    if (side.x * outward.x + side.y * outward.y < 0)
      side = side * -1.0f;
    Vec3 n = f.direction({side.x, 0, side.y});
    quad(f.point({p.x, 0, p.y}), f.point({q.x, 0, q.y}), f.point({q.x, height, q.y}),
         f.point({p.x, height, p.y}), n);
  }
}

// The profile goes out along the bottom, up the outer wall, back along the top and down the inner
// wall, which makes all four normals face out of the solid. The first point is repeated to close
// it.
void Builder::ring(const Frame& f, float inner, float outer, float height, int segments) {
  lathe(f, {{inner, 0}, {outer, 0}, {outer, height}, {inner, height}, {inner, 0}}, segments, false);
}

namespace {

// With no vertices low stays above high, but the callers then have nothing to move.
void bounds(const qv::MeshData& m, Vec3& low, Vec3& high) {
  low = Vec3::one() * std::numeric_limits<float>::max();
  high = low * -1.0f;
  for (const qv::Vertex& v : m.vertices) {
    low = {std::min(low.x, v.position.x), std::min(low.y, v.position.y),
           std::min(low.z, v.position.z)};
    high = {std::max(high.x, v.position.x), std::max(high.y, v.position.y),
            std::max(high.z, v.position.z)};
  }
}

}  // namespace

// Puts the lowest point at y = 0 and the middle of the box on the vertical axis; a mesh from y = 2
// to y = 5 moves down by 2.
void Builder::centreBase() {
  Vec3 low, high;
  bounds(mesh_, low, high);
  Vec3 shift{-(low.x + high.x) / 2, -low.y, -(low.z + high.z) / 2};
  for (qv::Vertex& v : mesh_.vertices)
    v.position = v.position + shift;
}

void Builder::centre() {
  Vec3 low, high;
  bounds(mesh_, low, high);
  Vec3 shift = (low + high) * -0.5f;
  for (qv::Vertex& v : mesh_.vertices)
    v.position = v.position + shift;
}

// Goes round from the +x side towards +y. r must not exceed half the shorter side, and cornerSteps
// must be at least 1 because it is a divisor. The straight sides are simply the gaps between one
// arc's last point and the next arc's first; 4 steps give 20 points.
std::vector<Vec2> roundedRect(Vec2 size, float r, int cornerSteps) {
  std::vector<Vec2> out;
  Vec2 h = size * 0.5f;
  const Vec2 centres[4] = {
      {h.x - r, h.y - r}, {-h.x + r, h.y - r}, {-h.x + r, -h.y + r}, {h.x - r, -h.y + r}};
  for (int c = 0; c < 4; ++c) {
    for (int s = 0; s <= cornerSteps; ++s) {
      // Corner c sweeps from c to c + 1 quarter turns, so the centres must stay in this order. For
      // size (4, 2) and r = 0.5 the first arc goes from (2, 0.5) to (1.5, 1).
      float a = kPi / 2 * (float(c) + float(s) / float(cornerSteps));
      out.push_back({centres[c].x + r * std::cos(a), centres[c].y + r * std::sin(a)});
    }
  }
  return out;
}

}  // namespace models
