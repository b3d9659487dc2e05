#include "platform/navigation/navmesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <cmath>
#include <cstring>

#include "platform/core/scene.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navmesh_data.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigidbody.h"

namespace qv {

NavMesh::Data::~Data() {
  dtFreeNavMeshQuery(query);
  dtFreeNavMesh(mesh);
}

NavMesh::NavMesh(std::unique_ptr<Data> data) : data_(std::move(data)) {}
NavMesh::~NavMesh() = default;

std::optional<Vec3> NavMesh::nearestPoint(Vec3 p, float reach) const {
  dtPolyRef ref = 0;
  float out[3];
  if (!data_->nearest(p, reach, ref, out))
    return std::nullopt;
  return Vec3{out[0], out[1], out[2]};
}

int NavMesh::polygonCount() const {
  const dtMeshTile* tile = static_cast<const dtNavMesh*>(data_->mesh)->getTile(0);
  return tile && tile->header ? tile->header->polyCount : 0;
}

bool NavMesh::Data::nearest(Vec3 p, float reach, dtPolyRef& ref, float* out) const {
  const float center[3] = {p.x, p.y, p.z};
  // Grow the search box until something is found: a destination far off
  // the mesh still goes to its nearest point.
  for (float r = std::min(reach, 2.0f);; r = std::min(r * 4, reach)) {
    const float extents[3] = {r, r * 2, r};
    if (dtStatusSucceed(query->findNearestPoly(center, extents, &filter, &ref, out)) && ref)
      return true;
    if (r >= reach)
      return false;
  }
}

namespace {

struct RecastParts {
  rcContext context{false};
  rcHeightfield* solid = rcAllocHeightfield();
  rcCompactHeightfield* compact = rcAllocCompactHeightfield();
  rcContourSet* contours = rcAllocContourSet();
  rcPolyMesh* polys = rcAllocPolyMesh();
  rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
  ~RecastParts() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(compact);
    rcFreeContourSet(contours);
    rcFreePolyMesh(polys);
    rcFreePolyMeshDetail(detail);
  }
};

rcConfig configFor(const NavMeshSettings& s, const float* bmin, const float* bmax) {
  rcConfig c{};
  c.cs = s.cellSize;
  c.ch = s.cellHeight;
  c.walkableSlopeAngle = s.agentMaxSlope;
  c.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / c.ch));
  c.walkableClimb = static_cast<int>(std::floor(s.agentClimb / c.ch));
  c.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / c.cs));
  c.maxEdgeLen = static_cast<int>(12 / c.cs);
  c.maxSimplificationError = 1.3f;
  c.minRegionArea = 8 * 8;
  c.mergeRegionArea = 20 * 20;
  c.maxVertsPerPoly = 6;
  c.detailSampleDist = 6 * c.cs;
  c.detailSampleMaxError = c.ch;
  rcVcopy(c.bmin, bmin);
  rcVcopy(c.bmax, bmax);
  rcCalcGridSize(c.bmin, c.bmax, c.cs, &c.width, &c.height);
  return c;
}

// Level content comes in either winding; every face is baked as seen from above.
std::vector<int> upwardTriangles(const NavGeometry& g) {
  std::vector<int> t = g.triangles;
  for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
    Vec3 a = g.vertices[t[i]], b = g.vertices[t[i + 1]], c = g.vertices[t[i + 2]];
    Vec3 e0 = b - a, e1 = c - a;
    if (e0.z * e1.x - e0.x * e1.z < 0)
      std::swap(t[i + 1], t[i + 2]);
  }
  return t;
}

bool fail(std::string* error, const char* why) {
  if (error)
    *error = why;
  return false;
}

bool buildPolygons(RecastParts& r, const rcConfig& c, const NavGeometry& g, std::string* error) {
  const float* verts = &g.vertices[0].x;
  int nv = static_cast<int>(g.vertices.size());
  std::vector<int> tris = upwardTriangles(g);
  int nt = static_cast<int>(tris.size() / 3);
  if (!rcCreateHeightfield(&r.context, *r.solid, c.width, c.height, c.bmin, c.bmax, c.cs, c.ch))
    return fail(error, "the heightfield could not be made");
  std::vector<unsigned char> areas(nt, 0);
  rcMarkWalkableTriangles(&r.context, c.walkableSlopeAngle, verts, nv, tris.data(), nt,
                          areas.data());
  if (!rcRasterizeTriangles(&r.context, verts, nv, tris.data(), areas.data(), nt, *r.solid,
                            c.walkableClimb))
    return fail(error, "the triangles could not be rasterised");
  rcFilterLowHangingWalkableObstacles(&r.context, c.walkableClimb, *r.solid);
  rcFilterLedgeSpans(&r.context, c.walkableHeight, c.walkableClimb, *r.solid);
  rcFilterWalkableLowHeightSpans(&r.context, c.walkableHeight, *r.solid);
  if (!rcBuildCompactHeightfield(&r.context, c.walkableHeight, c.walkableClimb, *r.solid,
                                 *r.compact) ||
      !rcErodeWalkableArea(&r.context, c.walkableRadius, *r.compact) ||
      !rcBuildDistanceField(&r.context, *r.compact) ||
      !rcBuildRegions(&r.context, *r.compact, 0, c.minRegionArea, c.mergeRegionArea) ||
      !rcBuildContours(&r.context, *r.compact, c.maxSimplificationError, c.maxEdgeLen,
                       *r.contours) ||
      !rcBuildPolyMesh(&r.context, *r.contours, c.maxVertsPerPoly, *r.polys) ||
      !rcBuildPolyMeshDetail(&r.context, *r.polys, *r.compact, c.detailSampleDist,
                             c.detailSampleMaxError, *r.detail))
    return fail(error, "Recast could not build the polygons");
  if (r.polys->npolys == 0)
    return fail(error, "nothing walkable was found");
  for (int i = 0; i < r.polys->npolys; ++i) {
    if (r.polys->areas[i] == RC_WALKABLE_AREA)
      r.polys->flags[i] = NavMesh::Data::kWalk;
  }
  return true;
}

}  // namespace

std::shared_ptr<NavMesh> bakeNavMesh(const NavGeometry& g, const NavMeshSettings& s,
                                     std::string* error) {
  if (g.vertices.empty() || g.triangles.size() < 3) {
    fail(error, "there is no static geometry to bake");
    return nullptr;
  }
  for (int index : g.triangles) {
    if (index < 0 || static_cast<std::size_t>(index) >= g.vertices.size()) {
      fail(error, "a triangle index is outside the vertex list");
      return nullptr;
    }
  }
  float bmin[3], bmax[3];
  rcCalcBounds(&g.vertices[0].x, static_cast<int>(g.vertices.size()), bmin, bmax);
  rcConfig c = configFor(s, bmin, bmax);
  RecastParts r;
  if (!buildPolygons(r, c, g, error))
    return nullptr;

  dtNavMeshCreateParams p{};
  p.verts = r.polys->verts;
  p.vertCount = r.polys->nverts;
  p.polys = r.polys->polys;
  p.polyAreas = r.polys->areas;
  p.polyFlags = r.polys->flags;
  p.polyCount = r.polys->npolys;
  p.nvp = r.polys->nvp;
  p.detailMeshes = r.detail->meshes;
  p.detailVerts = r.detail->verts;
  p.detailVertsCount = r.detail->nverts;
  p.detailTris = r.detail->tris;
  p.detailTriCount = r.detail->ntris;
  p.walkableHeight = s.agentHeight;
  p.walkableRadius = s.agentRadius;
  p.walkableClimb = s.agentClimb;
  rcVcopy(p.bmin, r.polys->bmin);
  rcVcopy(p.bmax, r.polys->bmax);
  p.cs = c.cs;
  p.ch = c.ch;
  p.buildBvTree = true;
  unsigned char* bytes = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&p, &bytes, &size)) {
    fail(error, "Detour could not pack the mesh (too many vertices for one tile?)");
    return nullptr;
  }
  auto data = std::make_unique<NavMesh::Data>();
  data->mesh = dtAllocNavMesh();
  data->query = dtAllocNavMeshQuery();
  if (dtStatusFailed(data->mesh->init(bytes, size, DT_TILE_FREE_DATA))) {
    dtFree(bytes);
    fail(error, "Detour could not load the mesh");
    return nullptr;
  }
  data->query->init(data->mesh, 4096);
  data->filter.setIncludeFlags(NavMesh::Data::kWalk);
  return std::shared_ptr<NavMesh>(new NavMesh(std::move(data)));
}

// ---------------------------------------------------------------- collection

namespace {

void addBox(NavGeometry& g, const Transform& t, const BoxCollider& b) {
  int base = static_cast<int>(g.vertices.size());
  Vec3 h = b.size * 0.5f;
  for (int i = 0; i < 8; ++i) {
    Vec3 corner{i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z};
    g.vertices.push_back(t.transformPoint(b.center + corner));
  }
  // Two triangles per face; winding does not matter to the bake.
  static const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                  {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
  for (const auto& f : faces) {
    g.triangles.insert(g.triangles.end(), {base + f[0], base + f[1], base + f[2], base + f[0],
                                           base + f[2], base + f[3]});
  }
}

void addMesh(NavGeometry& g, const Transform& t, const MeshCollider& m) {
  for (int index : m.triangles) {
    if (index < 0 || static_cast<std::size_t>(index) >= m.vertices.size())
      return;  // the physics world reports the fault
  }
  int base = static_cast<int>(g.vertices.size());
  for (Vec3 v : m.vertices)
    g.vertices.push_back(t.transformPoint(v));
  for (std::size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
    for (std::size_t k = 0; k < 3; ++k)
      g.triangles.push_back(base + m.triangles[i + k]);
  }
}

bool movesByItself(const GameObject& o) {
  return o.getComponent<Rigidbody>() || o.getComponent<CharacterController>() ||
         o.getComponent<NavMeshAgent>();
}

void collect(NavGeometry& g, const GameObject& o) {
  if (!o.activeSelf() || o.isDestroyed())
    return;
  if (!movesByItself(o)) {
    for (const auto& c : o.components()) {
      if (!c->enabled() || c->isDestroyed())
        continue;
      if (auto* b = dynamic_cast<const BoxCollider*>(c.get()); b && !b->isTrigger)
        addBox(g, o.transform(), *b);
      if (auto* m = dynamic_cast<const MeshCollider*>(c.get()); m && !m->isTrigger)
        addMesh(g, o.transform(), *m);
    }
  }
  for (std::size_t i = 0; i < o.transform().childCount(); ++i)
    collect(g, o.transform().child(i)->gameObject());
}

}  // namespace

NavGeometry collectNavGeometry(const Scene& scene) {
  NavGeometry g;
  for (const auto& root : scene.roots())
    collect(g, *root);
  return g;
}

}  // namespace qv
