/*
 * Builds triangle meshes on the CPU, either from a shape name or from OBJ text. The generators
 * append vertices and indices to one MeshData, so a shape can be put together from several calls,
 * and each takes its base index from what is already there. Neither they nor the parser keep to
 * one triangle order: both paths end in fixWinding, which compares each triangle with its vertex
 * normals, so normals must be filled in before it runs.
 */
#include "platform/render/mesh.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "platform/core/float_chars.h"

namespace qv {

QV_DEFINE_TYPE(Mesh, "Mesh", Asset)

void Mesh::reflect(TypeBuilder<Mesh>& type) {
  type.field("file", &Mesh::file);
}

// Measured from the local origin, not the middle of the mesh: the unit box gives about 0.87, and
// an empty mesh 0.
float MeshData::boundingRadius() const {
  float r = 0;
  for (const Vertex& v : vertices)
    r = std::max(r, v.position.magnitude());
  return r;
}

namespace {

// Our world is left-handed: a triangle that reads counter-clockwise on screen
// has its cross product pointing away from the viewer, so generators and
// files need not care and this one pass settles it.
void fixWinding(MeshData& m) {
  for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const Vertex& a = m.vertices[m.indices[i]];
    const Vertex& b = m.vertices[m.indices[i + 1]];
    const Vertex& c = m.vertices[m.indices[i + 2]];
    Vec3 faceCross = cross(b.position - a.position, c.position - a.position);
    Vec3 normal = a.normal + b.normal + c.normal;
    // The quad's first triangle has cross product +z against normals of -z, so it stays; the box's
    // +x face has both along +x, so two corners swap. A triangle without area gives 0 and is left
    // alone.
    if (dot(faceCross, normal) > 0)
      std::swap(m.indices[i + 1], m.indices[i + 2]);
  }
}

// u and v are half edges, so the quad spans twice their length. It shares no vertices with its
// neighbours, which keeps edges hard.
void addQuad(MeshData& m, Vec3 center, Vec3 normal, Vec3 u, Vec3 v) {
  auto base = static_cast<std::uint32_t>(m.vertices.size());
  Vec3 corners[4] = {center - u - v, center + u - v, center + u + v, center - u + v};
  Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i)
    m.vertices.push_back({corners[i], normal, uvs[i]});
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
    m.indices.push_back(base + i);
}

void makeBox(MeshData& m) {
  const Vec3 axes[3] = {Vec3::right(), Vec3::up(), Vec3::forward()};
  for (int a = 0; a < 3; ++a) {
    Vec3 n = axes[a], u = axes[(a + 1) % 3] * 0.5f, v = axes[(a + 2) % 3] * 0.5f;
    addQuad(m, n * 0.5f, n, u, v);
    addQuad(m, n * -0.5f, -n, v, u);
  }
}

// A grid of rings from bottom to top; `profile(t)` gives (radius, height, normal y).
template <class Profile>
void makeLathe(MeshData& m, int rings, int segments, Profile profile) {
  // Lays out (rings + 1) * (segments + 1) vertices row by row, then joins neighbouring rows with
  // two triangles per cell.
  for (int r = 0; r <= rings; ++r) {
    float t = float(r) / float(rings);
    auto [radius, y, ny] = profile(t);
    // Chooses the horizontal part so the normal has length 1; the clamp stops rounding from
    // putting a negative number under the root.
    float nr = std::sqrt(std::max(0.0f, 1.0f - ny * ny));
    // The last column repeats the first position with u = 1 instead of 0, so the texture doesn't
    // run backwards across the seam.
    for (int s = 0; s <= segments; ++s) {
      float a = 2 * kPi * float(s) / float(segments);
      Vec3 dir{std::cos(a), 0, std::sin(a)};
      m.vertices.push_back({Vec3{dir.x * radius, y, dir.z * radius},
                            Vec3{dir.x * nr, ny, dir.z * nr}, Vec2{float(s) / float(segments), t}});
    }
  }
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      // With 24 segments a row holds 25 vertices, so r = 1, s = 2 gives i0 = 27 and i1 = 52
      // directly above it.
      auto i0 = std::uint32_t(r * (segments + 1) + s);
      auto i1 = i0 + std::uint32_t(segments + 1);
      for (std::uint32_t i : {i0, i1, i0 + 1, i0 + 1, i1, i1 + 1})
        m.indices.push_back(i);
    }
  }
}

// A fan around its own centre vertex. The rim is not shared with a lathe's wall, since the cap
// needs a vertical normal there.
void makeDisc(MeshData& m, float y, float ny, int segments) {
  auto center = static_cast<std::uint32_t>(m.vertices.size());
  m.vertices.push_back({Vec3{0, y, 0}, Vec3{0, ny, 0}, Vec2{0.5f, 0.5f}});
  for (int s = 0; s <= segments; ++s) {
    float a = 2 * kPi * float(s) / float(segments);
    m.vertices.push_back({Vec3{0.5f * std::cos(a), y, 0.5f * std::sin(a)}, Vec3{0, ny, 0},
                          Vec2{0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}});
  }
  for (int s = 0; s < segments; ++s) {
    for (std::uint32_t i : {center, center + 1 + std::uint32_t(s), center + 2 + std::uint32_t(s)})
      m.indices.push_back(i);
  }
}

struct Ring {
  float radius, y, ny;
};

Ring sphereRing(float t, float radius, float centerY) {
  // Maps t from 0 to 1 onto -90 to 90 degrees of latitude, so t = 0.5 is the equator.
  float polar = kPi * (t - 0.5f);
  return {radius * std::cos(polar), centerY + radius * std::sin(polar), std::sin(polar)};
}

}  // namespace

bool builtinMesh(std::string_view name, MeshData& m) {
  m = {};
  if (name == "box") {
    makeBox(m);
  } else if (name == "quad") {
    // Faces -z, towards a camera looking down +z at it.
    addQuad(m, Vec3{}, -Vec3::forward(), Vec3::right() * 0.5f, Vec3::up() * 0.5f);
  } else if (name == "plane") {
    addQuad(m, Vec3{}, Vec3::up(), Vec3::right() * 5.0f, Vec3::forward() * 5.0f);
    // The plane is 10 by 10, so this repeats the texture once per unit.
    for (Vertex& v : m.vertices)
      v.uv = v.uv * 10.0f;
  } else if (name == "sphere") {
    makeLathe(m, 12, 24, [](float t) { return sphereRing(t, 0.5f, 0); });
  } else if (name == "cylinder") {
    makeLathe(m, 1, 24, [](float t) { return Ring{0.5f, 2 * t - 1, 0}; });
    makeDisc(m, 1, 1, 24);
    makeDisc(m, -1, -1, 24);
  } else if (name == "capsule") {
    // Two hemispheres 1 m apart: 2 m tall, 0.5 m radius.
    makeLathe(m, 13, 24, [](float t) {
      // Rings 0 to 5 belong to the lower half: ring 3 becomes 3 / 12 = 0.25, or 45 degrees below
      // its equator.
      if (t < 6.0f / 13)
        return sphereRing(t * 13 / 12, 0.5f, -0.5f);
      if (t > 7.0f / 13)
        return sphereRing((t * 13 - 1) / 12, 0.5f, 0.5f);
      // Only rings 6 and 7 get here, at y = -0.5 and 0.5; they are the two equators, and the cells
      // between them form the straight wall.
      return Ring{0.5f, (t * 13 - 6.5f), 0};
    });
  } else {
    return false;
  }
  fixWinding(m);
  return true;
}

namespace {

// Skips spaces but not tabs, and ignores text after the last number wanted. On failure, out may be
// partly written.
bool readFloats(std::string_view line, float* out, int count) {
  const char* p = line.data();
  const char* end = line.data() + line.size();
  for (int i = 0; i < count; ++i) {
    while (p < end && *p == ' ')
      ++p;
    auto [next, ec] = floatFromChars(p, end, out[i]);
    if (ec != std::errc())
      return false;
    p = next;
  }
  return true;
}

// Picks one part of a corner such as "7/2/5": slot 0 is position, 1 texture coordinate, 2 normal.
// In "7//3" slot 1 is empty and gives -1. Any negative result means there is no usable index.
int objIndex(std::string_view token, int slot, std::size_t count) {
  for (int s = 0; s < slot; ++s) {
    auto slash = token.find('/');
    if (slash == std::string_view::npos)
      return -1;
    token.remove_prefix(slash + 1);
  }
  int i = 0;
  auto [p, ec] = std::from_chars(token.data(), token.data() + token.size(), i);
  if (ec != std::errc() || i == 0)
    return -1;
  // OBJ counts from 1, and negative numbers count back from the latest entry: with 8 read so far,
  // 1 gives 0 and -1 gives 7.
  int resolved = i > 0 ? i - 1 : int(count) + i;
  return resolved >= 0 && std::size_t(resolved) < count ? resolved : -2;
}

}  // namespace

bool parseObj(std::string_view text, MeshData& out, std::string& error) {
  out = {};
  std::vector<Vec3> positions, normals;
  std::vector<Vec2> uvs;
  int lineNumber = 0;
  while (!text.empty()) {
    auto eol = text.find('\n');
    std::string_view line = text.substr(0, eol);
    // The last line may lack a newline; npos + 1 would wrap to 0 and the loop would never end.
    text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
    ++lineNumber;
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    auto fail = [&](const char* what) {
      error = "line " + std::to_string(lineNumber) + ": " + what;
      return false;
    };
    float f[3];
    // Files come from right-handed tools: mirror z into our left-handed world.
    if (line.starts_with("v ")) {
      if (!readFloats(line.substr(2), f, 3))
        return fail("bad vertex");
      positions.push_back({f[0], f[1], -f[2]});
    } else if (line.starts_with("vn ")) {
      if (!readFloats(line.substr(3), f, 3))
        return fail("bad normal");
      normals.push_back(Vec3{f[0], f[1], -f[2]}.normalized());
    } else if (line.starts_with("vt ")) {
      if (!readFloats(line.substr(3), f, 2))
        return fail("bad texture coordinate");
      uvs.push_back({f[0], f[1]});
    } else if (line.starts_with("f ")) {
      std::vector<std::uint32_t> face;
      std::string_view rest = line.substr(2);
      while (!rest.empty()) {
        auto space = rest.find(' ');
        std::string_view token = rest.substr(0, space);
        rest.remove_prefix(space == std::string_view::npos ? rest.size() : space + 1);
        if (token.empty())
          continue;
        int p = objIndex(token, 0, positions.size());
        if (p < 0)
          return fail("face refers to a missing vertex");
        int t = objIndex(token, 1, uvs.size());
        int n = objIndex(token, 2, normals.size());
        Vertex v{positions[p], n >= 0 ? normals[n] : Vec3{}, t >= 0 ? uvs[t] : Vec2{}};
        // Each corner becomes a new vertex, even where faces share a position, because its normal
        // and UV may differ.
        face.push_back(static_cast<std::uint32_t>(out.vertices.size()));
        out.vertices.push_back(v);
      }
      if (face.size() < 3)
        return fail("face with fewer than three corners");
      for (std::size_t i = 1; i + 1 < face.size(); ++i) {
        // Splits the face into a fan from its first corner, so a quad gives 0 1 2 and 0 2 3; this
        // suits convex faces.
        out.indices.insert(out.indices.end(), {face[0], face[i], face[i + 1]});
      }
    }
  }
  if (out.indices.empty()) {
    error = "no faces";
    return false;
  }
  // Faces without normals get their flat normal; it also settles the winding.
  for (std::size_t i = 0; i < out.indices.size(); i += 3) {
    Vertex* v[3] = {&out.vertices[out.indices[i]], &out.vertices[out.indices[i + 1]],
                    &out.vertices[out.indices[i + 2]]};
    if (v[0]->normal.sqrMagnitude() == 0) {
      // Mirroring z reversed the turn of the corners, so the cross product of a counter-clockwise
      // file face now points inward and is negated below.
      Vec3 n = cross(v[1]->position - v[0]->position, v[2]->position - v[0]->position);
      for (Vertex* x : v)
        x->normal = -n.normalized();
    }
  }
  fixWinding(out);
  return true;
}

}  // namespace qv
