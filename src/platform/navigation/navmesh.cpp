/*
 * Turns the static colliders of a scene into a navigation mesh that Recast builds and Detour
 * queries. A walk over the scene gathers world-space vertices and triangles into one list; the
 * bake checks settings, indices and limits, cuts the level into tiles, bakes those on several
 * threads and loads the results into one Detour mesh on the calling thread. The workers read
 * shared input and write one result slot per tile. The limits must pass before a grid is sized,
 * since tile counts and reference bits follow from them. The scene check reuses the same gathering
 * and limits but traces a fault back to an object.
 */
#include "platform/navigation/navmesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/core/scene.h"
#include "platform/navigation/detail/navmesh_data.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigidbody.h"

namespace qv {

// The query keeps a pointer to the mesh, so it is freed first. Both Detour functions accept null,
// which matters when a bake gives up early.
NavMesh::Data::~Data() {
  dtFreeNavMeshQuery(query);
  dtFreeNavMesh(mesh);
}

NavMesh::NavMesh(std::unique_ptr<Data> data) : data_(std::move(data)) {}
NavMesh::~NavMesh() = default;

// Empty when no walkable polygon lies within reach. The polygon reference that the search also
// yields is dropped here.
std::optional<Vec3> NavMesh::nearestPoint(Vec3 p, float reach) const {
  dtPolyRef ref = 0;
  float out[3];
  if (!data_->nearest(p, reach, ref, out))
    return std::nullopt;
  return Vec3{out[0], out[1], out[2]};
}

// Walks every tile slot Detour has room for; a slot without a header was never filled, because
// that tile had nothing walkable.
int NavMesh::polygonCount() const {
  const dtNavMesh* mesh = data_->mesh;
  int count = 0;
  for (int i = 0; i < mesh->getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh->getTile(i);
    if (tile && tile->header)
      count += tile->header->polyCount;
  }
  return count;
}

// Leaves the polygon in `ref` and the point on it in `out`. Both mean something only when the
// result is true.
bool NavMesh::Data::nearest(Vec3 p, float reach, dtPolyRef& ref, float* out) const {
  // With a reach of 10 the boxes tried are 2, 8 and 10. Starting small keeps the usual search, for
  // a point close to the mesh, cheap.
  const float center[3] = {p.x, p.y, p.z};
  // Grow the search box until something is found: a destination far off
  // the mesh still goes to its nearest point.
  for (float r = std::min(reach, 2.0f);; r = std::min(r * 4, reach)) {
    // These are half sizes, so the box stretches r to each side and 2r up and down.
    const float extents[3] = {r, r * 2, r};
    // Detour reports success even when the box holds no polygon, leaving `ref` at zero, so the
    // status alone does not prove a hit.
    if (dtStatusSucceed(query->findNearestPoly(center, extents, &filter, &ref, out)) && ref)
      return true;
    // The step is capped at `reach`, so r lands on it exactly and the full reach is searched once
    // before giving up.
    if (r >= reach)
      return false;
  }
}

namespace {

// Largest grid a bake takes, in cells along x and along z: past it a level
// is refused as content, not left to exhaust memory inside Recast.
constexpr double kMaxGridCells = 8192;
// Largest surface a bake rasterises, in cells summed over every stacked
// floor (both faces of a slab count): two floors of the widest grid. Memory
// and time grow with it; eight stacked 1,600 m floors would take minutes.
constexpr double kMaxBakeCells = 2 * kMaxGridCells * kMaxGridCells;
// Detour's polygon references share 22 bits between tile and polygon.
constexpr int kRefBits = 22;

// Owns the intermediate results of one tile. Each tile gets its own set, context included, so
// threads share no Recast state, and the destructor frees it on every way out of the bake.
struct RecastParts {
  rcContext context{false};
  rcHeightfield* solid = rcAllocHeightfield();
  rcCompactHeightfield* compact = rcAllocCompactHeightfield();
  rcContourSet* contours = rcAllocContourSet();
  rcPolyMesh* polys = rcAllocPolyMesh();
  ~RecastParts() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(compact);
    rcFreeContourSet(contours);
    rcFreePolyMesh(polys);
  }
};

// Bits needed to number v things: 1 gives 0, 5 gives 3, 8 gives 3.
int ceilLog2(unsigned v) {
  int bits = 0;
  while ((1u << bits) < v)
    ++bits;
  return bits;
}

// The level cut into square tiles, each baked on its own with a border of
// cells around it, so neighbours meet edge to edge.
struct TileGrid {
  // Bounds of all the geometry, without the border. The low corner is also the origin of the
  // Detour mesh, which ties tile numbers to positions.
  float bmin[3], bmax[3];
  int tilesX = 0, tilesZ = 0;
  int tileCells = 0, borderCells = 0;
  float tileSize = 0;
  // Most polygons one tile may hold; it shrinks as the number of tiles grows, because both share
  // the bits of a reference.
  int maxPolys = 0;

  int count() const { return tilesX * tilesZ; }
};

// Converts metres to cells, rounding against the agent: height and radius up, climb down. A radius
// of 0.5 m on 0.2 m cells becomes 3 cells, and a climb of 0.5 m on 0.2 m cells becomes 2, so the
// mesh never promises more room than the agent has.
rcConfig baseConfig(const NavMeshSettings& s) {
  rcConfig c{};
  c.cs = s.cellSize;
  c.ch = s.cellHeight;
  c.walkableSlopeAngle = s.agentMaxSlope;
  c.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / c.ch));
  c.walkableClimb = static_cast<int>(std::floor(s.agentClimb / c.ch));
  c.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / c.cs));
  // Twelve metres, expressed in cells.
  c.maxEdgeLen = static_cast<int>(12 / c.cs);
  c.maxSimplificationError = 1.3f;
  // Region areas are in cells: islands under 64 cells are dropped, and regions under 400 are
  // merged into a neighbour where possible.
  c.minRegionArea = 8 * 8;
  c.mergeRegionArea = 20 * 20;
  // Detour's own limit of vertices per polygon; a larger value would make packing the tile fail.
  c.maxVertsPerPoly = 6;
  return c;
}

// Needs at least one vertex, and bounds already checked by navBoundsFault, or the cell and tile
// counts could overflow.
TileGrid gridFor(const NavGeometry& g, const NavMeshSettings& s) {
  TileGrid grid;
  rcCalcBounds(&g.vertices[0].x, static_cast<int>(g.vertices.size()), grid.bmin, grid.bmax);
  grid.tileCells = std::max(8, s.tileCells);
  // The border must cover the agent's radius, or erosion at a tile's edge would miss walls just
  // beyond it and neighbouring tiles would not match. Three more cells leave a margin.
  grid.borderCells = static_cast<int>(std::ceil(s.agentRadius / s.cellSize)) + 3;
  grid.tileSize = grid.tileCells * s.cellSize;
  int width = 0, height = 0;
  rcCalcGridSize(grid.bmin, grid.bmax, s.cellSize, &width, &height);
  // Rounds up so that a partial tile still counts: 100 cells in tiles of 48 make (100 + 47) / 48 =
  // 3 tiles. A level flat along one axis still gets one.
  grid.tilesX = std::max(1, (width + grid.tileCells - 1) / grid.tileCells);
  grid.tilesZ = std::max(1, (height + grid.tileCells - 1) / grid.tileCells);
  // 100 tiles need 7 bits, which leaves 15 for polygons, so 32768 per tile. With 5 tiles, 19 bits
  // would be left, and the cap of 16 makes it 65536.
  int tileBits = ceilLog2(static_cast<unsigned>(grid.count()));
  grid.maxPolys = 1 << std::min(kRefBits - tileBits, 16);
  return grid;
}

// Level content comes in either winding; every face is baked as seen from
// above. Also marks which triangles are walkable, once for every tile.
void prepareTriangles(const NavGeometry& g, const rcConfig& c, std::vector<int>& tris,
                      std::vector<unsigned char>& areas) {
  tris = g.triangles;
  for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
    Vec3 a = g.vertices[tris[i]], b = g.vertices[tris[i + 1]], d = g.vertices[tris[i + 2]];
    Vec3 e0 = b - a, e1 = d - a;
    // This is the upward part of the face normal. Corners (0,0,0), (1,0,0), (0,0,1) give -1, so
    // two indices are swapped and the face points up. Without this, Recast would take a floor
    // wound the other way for a ceiling. Vertical faces give 0 and stay as they are.
    if (e0.z * e1.x - e0.x * e1.z < 0)
      std::swap(tris[i + 1], tris[i + 2]);
  }
  int nt = static_cast<int>(tris.size() / 3);
  // Recast writes only the walkable entries, so the rest must start at zero. Triangles left at
  // zero are still rasterised, as obstacles.
  areas.assign(nt, 0);
  rcContext context(false);
  rcMarkWalkableTriangles(&context, c.walkableSlopeAngle, &g.vertices[0].x,
                          static_cast<int>(g.vertices.size()), tris.data(), nt, areas.data());
}

// Triangle numbers by the tiles their footprint (with the border) touches.
std::vector<std::vector<int>> bucketTriangles(const NavGeometry& g, const std::vector<int>& tris,
                                              const TileGrid& grid, float cellSize) {
  // Tiles are stored row by row, x running fastest; bakeTiles turns an index back into x and z by
  // the same rule.
  std::vector<std::vector<int>> buckets(grid.count());
  float border = grid.borderCells * cellSize;
  // The clamp keeps a point on the far edge of the level, which would divide out to one tile too
  // many, in the last tile, and does the same for a border reaching outside the level.
  auto tileOf = [&](float v, float origin, int tiles) {
    return std::clamp(static_cast<int>(std::floor((v - origin) / grid.tileSize)), 0, tiles - 1);
  };
  for (std::size_t t = 0; t * 3 + 2 < tris.size(); ++t) {
    float lo[2] = {FLT_MAX, FLT_MAX}, hi[2] = {-FLT_MAX, -FLT_MAX};
    for (int k = 0; k < 3; ++k) {
      Vec3 v = g.vertices[tris[t * 3 + k]];
      lo[0] = std::min(lo[0], v.x), hi[0] = std::max(hi[0], v.x);
      lo[1] = std::min(lo[1], v.z), hi[1] = std::max(hi[1], v.z);
    }
    // The border widens the footprint. With 10 m tiles and a 1 m border, a triangle from x = 4 to
    // 9.5 reaches from 3 to 10.5 and so goes to tiles 0 and 1. A box around the triangle may name
    // a tile it misses; rasterising clips it there.
    int x0 = tileOf(lo[0] - border, grid.bmin[0], grid.tilesX);
    int x1 = tileOf(hi[0] + border, grid.bmin[0], grid.tilesX);
    int z0 = tileOf(lo[1] - border, grid.bmin[2], grid.tilesZ);
    int z1 = tileOf(hi[1] + border, grid.bmin[2], grid.tilesZ);
    for (int z = z0; z <= z1; ++z) {
      for (int x = x0; x <= x1; ++x)
        buckets[z * grid.tilesX + x].push_back(static_cast<int>(t));
    }
  }
  return buckets;
}

// Holds references only, shared by all the workers, so what it refers to must stay alive and
// unchanged until bakeTiles returns.
struct TileInput {
  const NavGeometry& geometry;
  const NavMeshSettings& settings;
  const TileGrid& grid;
  const std::vector<int>& tris;
  const std::vector<unsigned char>& areas;
};

// One baked tile: Detour's packed data, or nothing walkable in it.
struct TileResult {
  // Allocated by Detour, so it is released with dtFree unless a mesh takes it over. Null data with
  // a null error means an empty tile, which is no failure.
  unsigned char* data = nullptr;
  int size = 0;
  const char* error = nullptr;
};

// Leaves the tile's polygons in `r.polys`. False comes with a reason in `error`; true can still
// mean no polygons at all.
bool buildTilePolygons(RecastParts& r, const rcConfig& c, const TileInput& in,
                       const std::vector<int>& bucket, const char*& error) {
  if (!rcCreateHeightfield(&r.context, *r.solid, c.width, c.height, c.bmin, c.bmax, c.cs, c.ch)) {
    error = "the heightfield could not be made";
    return false;
  }
  std::vector<int> tris;
  std::vector<unsigned char> areas;
  tris.reserve(bucket.size() * 3);
  areas.reserve(bucket.size());
  // Recast wants the indices and areas of the rasterised triangles in unbroken arrays, so the
  // bucket's share is copied out. The indices still refer to the whole vertex list, which is
  // passed along unchanged.
  for (int t : bucket) {
    tris.insert(tris.end(), {in.tris[t * 3], in.tris[t * 3 + 1], in.tris[t * 3 + 2]});
    areas.push_back(in.areas[t]);
  }
  int nt = static_cast<int>(areas.size());
  if (!rcRasterizeTriangles(&r.context, &in.geometry.vertices[0].x,
                            static_cast<int>(in.geometry.vertices.size()), tris.data(),
                            areas.data(), nt, *r.solid, c.walkableClimb)) {
    error = "the triangles could not be rasterised";
    return false;
  }
  // Makes low obstacles, such as kerbs and stair edges, walkable when they can be stepped on from
  // walkable floor.
  rcFilterLowHangingWalkableObstacles(&r.context, c.walkableClimb, *r.solid);
  // Ledges need no filter of their own: a drop higher than the climb leaves
  // its spans unconnected, and the erosion below takes them off.
  if (c.walkableRadius == 0)
    rcFilterLedgeSpans(&r.context, c.walkableHeight, c.walkableClimb, *r.solid);
  // Takes away floor with too little headroom. The filters change the solid field, so they must
  // run before the compact one is built from it.
  rcFilterWalkableLowHeightSpans(&r.context, c.walkableHeight, *r.solid);
  // Each stage reads what the one before it left, and the chain stops at the first failure.
  // Erosion has to come before the distance field, so that regions are formed only from floor
  // where the agent's centre may stand.
  if (!rcBuildCompactHeightfield(&r.context, c.walkableHeight, c.walkableClimb, *r.solid,
                                 *r.compact) ||
      !rcErodeWalkableArea(&r.context, c.walkableRadius, *r.compact) ||
      // Watershed regions: the faster partitions leave open floors as one
      // region round every obstacle, whose triangulation costs far more.
      !rcBuildDistanceField(&r.context, *r.compact) ||
      !rcBuildRegions(&r.context, *r.compact, c.borderSize, c.minRegionArea, c.mergeRegionArea) ||
      !rcBuildContours(&r.context, *r.compact, c.maxSimplificationError, c.maxEdgeLen,
                       *r.contours) ||
      !rcBuildPolyMesh(&r.context, *r.contours, c.maxVertsPerPoly, *r.polys)) {
    error = "Recast could not build the polygons";
    return false;
  }
  return true;
}

// Safe to run for different tiles at once: the input is only read, and everything written is
// local.
TileResult bakeTile(const TileInput& in, const std::vector<int>& bucket, int tx, int tz) {
  TileResult out;
  if (bucket.empty())
    return out;
  const TileGrid& grid = in.grid;
  rcConfig c = baseConfig(in.settings);
  c.tileSize = grid.tileCells;
  c.borderSize = grid.borderCells;
  // Both sides carry the border: 48 cells with a border of 5 make a field of 58.
  c.width = c.height = grid.tileCells + 2 * grid.borderCells;
  rcVcopy(c.bmin, grid.bmin);
  rcVcopy(c.bmax, grid.bmax);
  // For tx = 1, tiles of 12 m and a border of 5 cells of 0.25 m, the field starts 12 - 1.25 =
  // 10.75 m from the level's edge and, at 58 cells, ends at 25.25 m. The height range stays that
  // of the whole level.
  c.bmin[0] += tx * grid.tileSize - c.borderSize * c.cs;
  c.bmin[2] += tz * grid.tileSize - c.borderSize * c.cs;
  c.bmax[0] = c.bmin[0] + c.width * c.cs;
  c.bmax[2] = c.bmin[2] + c.height * c.cs;
  RecastParts r;
  if (!buildTilePolygons(r, c, in, bucket, out.error) || r.polys->npolys == 0)
    return out;
  // More polygons than this would not fit the bits that gridFor left for them in a reference.
  if (r.polys->npolys > grid.maxPolys) {
    out.error = "a tile holds more polygons than Detour can address";
    return out;
  }
  // Recast leaves the flags at zero, and the query filter skips polygons sharing no flag with it,
  // so without this step nothing would ever be found.
  for (int i = 0; i < r.polys->npolys; ++i) {
    if (r.polys->areas[i] == RC_WALKABLE_AREA)
      r.polys->flags[i] = NavMesh::Data::kWalk;
  }
  dtNavMeshCreateParams p{};
  p.verts = r.polys->verts;
  p.vertCount = r.polys->nverts;
  p.polys = r.polys->polys;
  p.polyAreas = r.polys->areas;
  p.polyFlags = r.polys->flags;
  p.polyCount = r.polys->npolys;
  p.nvp = r.polys->nvp;
  // No detail mesh: levels are floors, ramps and stairs of planar faces,
  // where the polygons' own heights (to a cell height) serve, and Detour
  // triangulates the polygons itself. Sampling one would cost a tenth of the bake.
  p.walkableHeight = in.settings.agentHeight;
  p.walkableRadius = in.settings.agentRadius;
  p.walkableClimb = in.settings.agentClimb;
  // Detour calls the second tile axis y; here it runs along z.
  p.tileX = tx;
  p.tileY = tz;
  p.tileLayer = 0;
  // Taken from the polygon mesh and not from the config, because Recast has already removed the
  // border from these bounds.
  rcVcopy(p.bmin, r.polys->bmin);
  rcVcopy(p.bmax, r.polys->bmax);
  p.cs = c.cs;
  p.ch = c.ch;
  p.buildBvTree = true;
  if (!dtCreateNavMeshData(&p, &out.data, &out.size))
    out.error = "Detour could not pack a tile (too many vertices?)";
  return out;
}

// Tiles are baked by a few threads at once; each takes the next unbaked one.
std::vector<TileResult> bakeTiles(const TileInput& in, const std::vector<std::vector<int>>& buckets,
                                  const std::function<void(float)>& progress) {
  const TileGrid& grid = in.grid;
  // Sized before any thread starts, so each worker writes its own slot without a lock and no slot
  // ever moves.
  std::vector<TileResult> results(grid.count());
  std::atomic<int> next{0};
  std::atomic<int> done{0};
  std::mutex reporting;
  auto work = [&] {
    // The atomic increment hands each index to one thread only, so a slow tile holds up nobody
    // else.
    for (int i = next++; i < grid.count(); i = next++) {
      results[i] = bakeTile(in, buckets[i], i % grid.tilesX, i / grid.tilesX);
      int finished = ++done;
      if (progress) {
        // Progress runs on whichever thread finished a tile, one call at a time, so the callback
        // must not count on being on the caller's thread.
        std::lock_guard lock(reporting);
        progress(static_cast<float>(finished) / grid.count());
      }
    }
  };
  // One core is left to the main thread, which keeps drawing the loading screen.
  int cores = static_cast<int>(std::thread::hardware_concurrency());
  // An unknown core count is reported as 0 and becomes one worker; 16 cores are held to 8.
  int workers = std::clamp(cores - 1, 1, 8);
  // The calling thread works too, hence one less: 8 cores and 20 tiles give 7 workers, 6 of them
  // helpers. A single tile starts no thread.
  int helpers = std::min(workers, grid.count()) - 1;
  std::vector<std::thread> threads;
  for (int i = 0; i < helpers; ++i)
    threads.emplace_back(work);
  work();
  // The helpers use the locals of this function by reference, so all of them must end before it
  // returns.
  for (std::thread& t : threads)
    t.join();
  return results;
}

bool fail(std::string* error, const char* why) {
  if (error)
    *error = why;
  return false;
}

}  // namespace

// Returns the first fault as text, or an empty string when the settings can be used.
std::string navSettingsFault(const NavMeshSettings& s) {
  char text[200];
  auto outside = [&](const char* what, float v, float lo, float hi) {
    // Written as a test for being inside, so that a value that is not a number counts as outside.
    // The slope and cell tests below are negated for the same reason.
    if (v >= lo && v <= hi)
      return false;
    std::snprintf(text, sizeof text, "the agent %s %g m is outside %g to %g m", what, double(v),
                  double(lo), double(hi));
    return true;
  };
  // The height is checked before the step, whose upper limit it is. Evaluation stops at the first
  // fault, so `text` holds that one.
  if (outside("radius", s.agentRadius, kMinAgentRadius, kMaxAgentRadius) ||
      outside("height", s.agentHeight, kMinAgentHeight, kMaxAgentHeight) ||
      outside("step height", s.agentClimb, 0, s.agentHeight))
    return text;
  if (!(s.agentMaxSlope >= 0 && s.agentMaxSlope <= 90))
    return "the agent's steepest slope must lie between 0 and 90 degrees";
  if (!(s.cellSize >= 0.01f && s.cellSize <= 10) || !(s.cellHeight >= 0.01f && s.cellHeight <= 10))
    return "the navigation grid's cells must measure 0.01 to 10 m";
  if (s.crowdCapacity < 1 || s.crowdCapacity > kMaxCrowdCapacity)
    return "the crowd holds 1 to " + std::to_string(kMaxCrowdCapacity) + " agents";
  return {};
}

namespace {

// The floor a bake rasterises, in cells: each triangle as seen from above.
double surfaceCells(const NavGeometry& g, float cellSize) {
  double area = 0;
  for (std::size_t i = 0; i + 2 < g.triangles.size(); i += 3) {
    Vec3 a = g.vertices[g.triangles[i]], b = g.vertices[g.triangles[i + 1]],
         c = g.vertices[g.triangles[i + 2]];
    area += std::fabs(double(b.x - a.x) * (c.z - a.z) - double(c.x - a.x) * (b.z - a.z)) / 2;
  }
  return area / (double(cellSize) * cellSize);
}

std::string tooMuchFloor(double cells, float cellSize) {
  char text[240];
  std::snprintf(text, sizeof text,
                "the static colliders hold %.4g m² of floor, stacked; a bake takes at most "
                "%.4g m² (%.0f million cells of %.2g m)",
                cells * cellSize * cellSize, kMaxBakeCells * cellSize * cellSize,
                kMaxBakeCells / 1e6, double(cellSize));
  return text;
}

}  // namespace

// Empty when a bake can take the geometry. Faulty settings are reported first, because the limits
// below are computed from the cell size.
std::string navBoundsFault(const NavGeometry& g, const NavMeshSettings& s) {
  if (std::string fault = navSettingsFault(s); !fault.empty())
    return fault;
  double lo[3] = {INFINITY, INFINITY, INFINITY}, hi[3] = {-INFINITY, -INFINITY, -INFINITY};
  for (Vec3 v : g.vertices) {
    const float c[3] = {v.x, v.y, v.z};
    for (int i = 0; i < 3; ++i) {
      // Must come before the minimum and maximum, where a value that is not a number could slip by
      // unnoticed.
      if (!std::isfinite(c[i]))
        return "a collider has a coordinate that is not a finite number";
      lo[i] = std::min(lo[i], double(c[i]));
      hi[i] = std::max(hi[i], double(c[i]));
    }
  }
  if (g.vertices.empty())
    return {};
  double across = std::max(hi[0] - lo[0], hi[2] - lo[2]);
  // In metres: cells of 0.25 m allow 8192 * 0.25 = 2048 m. The height of the level is held to the
  // same length.
  double limit = kMaxGridCells * s.cellSize;
  if (across / s.cellSize <= kMaxGridCells && hi[1] - lo[1] <= limit) {
    if (double cells = surfaceCells(g, s.cellSize); cells > kMaxBakeCells)
      return tooMuchFloor(cells, s.cellSize);
    return {};
  }
  char text[200];
  std::snprintf(text, sizeof text,
                "the static colliders span %.4g m; navigation covers at most %.0f m "
                "(%.0f cells of %.2g m)",
                std::max(across, hi[1] - lo[1]), limit, kMaxGridCells, double(s.cellSize));
  return text;
}

// Returns null on failure, with the reason in `error` if the caller gave one. A single failing
// tile fails the whole bake, so no mesh with holes comes out.
std::shared_ptr<NavMesh> bakeNavMesh(const NavGeometry& g, const NavMeshSettings& s,
                                     std::string* error,
                                     const std::function<void(float)>& progress) {
  if (g.vertices.empty() || g.triangles.size() < 3) {
    fail(error, "there is no static geometry to bake");
    return nullptr;
  }
  // Has to precede navBoundsFault, which looks up vertices through these indices.
  for (int index : g.triangles) {
    if (index < 0 || static_cast<std::size_t>(index) >= g.vertices.size()) {
      fail(error, "a triangle index is outside the vertex list");
      return nullptr;
    }
  }
  if (std::string fault = navBoundsFault(g, s); !fault.empty()) {
    if (error)
      *error = fault;
    return nullptr;
  }
  TileGrid grid = gridFor(g, s);
  std::vector<int> tris;
  std::vector<unsigned char> areas;
  prepareTriangles(g, baseConfig(s), tris, areas);
  std::vector<std::vector<int>> buckets = bucketTriangles(g, tris, grid, s.cellSize);
  TileInput input{g, s, grid, tris, areas};
  std::vector<TileResult> tiles = bakeTiles(input, buckets, progress);

  // Owns the mesh and the query from here on, so the early return below releases both.
  auto data = std::make_unique<NavMesh::Data>();
  data->mesh = dtAllocNavMesh();
  data->query = dtAllocNavMeshQuery();
  dtNavMeshParams params{};
  // The same origin and tile size that placed the fields in bakeTile; otherwise Detour would look
  // for tiles in the wrong place.
  rcVcopy(params.orig, grid.bmin);
  params.tileWidth = params.tileHeight = grid.tileSize;
  params.maxTiles = grid.count();
  params.maxPolys = grid.maxPolys;
  const char* why = nullptr;
  if (dtStatusFailed(data->mesh->init(&params)))
    why = "Detour could not make the mesh";
  int walkableTiles = 0;
  // Goes on after a failure, since the packed data of the remaining tiles still has to be freed.
  // The first reason found is kept.
  for (TileResult& t : tiles) {
    if (!why && t.error)
      why = t.error;
    if (!why && t.data) {
      // With this flag the mesh frees the data itself, but only once the tile is accepted. The
      // pointer is then cleared so that dtFree below gets null and does not free it a second time.
      if (dtStatusFailed(data->mesh->addTile(t.data, t.size, DT_TILE_FREE_DATA, 0, nullptr)))
        why = "Detour could not load a tile";
      else
        ++walkableTiles, t.data = nullptr;
    }
    dtFree(t.data);
  }
  if (!why && walkableTiles == 0)
    why = "nothing walkable was found";
  if (why) {
    fail(error, why);
    return nullptr;
  }
  // The number is the most nodes a single path search may visit.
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
    // The bits of i choose the side: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 is thus +x,
    // -y, +z. The face table below relies on this numbering.
    Vec3 corner{i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z};
    g.vertices.push_back(t.transformPoint(b.center + corner));
  }
  // Two triangles per face; winding does not matter to the bake.
  static const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                  {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
  for (const auto& f : faces) {
    // Each face lists its corners going round, so splitting it along the first and third covers it
    // exactly. `base` shifts the indices past the vertices of earlier colliders.
    g.triangles.insert(g.triangles.end(), {base + f[0], base + f[1], base + f[2], base + f[0],
                                           base + f[2], base + f[3]});
  }
}

// All indices are checked before anything is added, so a faulty mesh leaves the geometry
// untouched.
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

// Such objects would leave a hole or a false floor in the mesh where they happened to stand during
// the bake.
bool movesByItself(const GameObject& o) {
  return o.getComponent<Rigidbody>() || o.getComponent<CharacterController>() ||
         o.getComponent<NavMeshAgent>();
}

// The colliders of `o` itself that a bake takes.
void addColliders(NavGeometry& g, const GameObject& o) {
  if (movesByItself(o))
    return;
  for (const auto& c : o.components()) {
    if (!c->enabled() || c->isDestroyed())
      continue;
    // Triggers block nobody and carry nobody, so they are left out. An object with several
    // colliders contributes each of them.
    if (auto* b = dynamic_cast<const BoxCollider*>(c.get()); b && !b->isTrigger)
      addBox(g, o.transform(), *b);
    if (auto* m = dynamic_cast<const MeshCollider*>(c.get()); m && !m->isTrigger)
      addMesh(g, o.transform(), *m);
  }
}

// Every active object of the tree under `o` in scene order.
template <class Visit>
void forEachActive(const GameObject& o, const Visit& visit) {
  // An inactive or destroyed object hides its whole subtree, not just itself.
  if (!o.activeSelf() || o.isDestroyed())
    return;
  visit(o);
  for (std::size_t i = 0; i < o.transform().childCount(); ++i)
    forEachActive(o.transform().child(i)->gameObject(), visit);
}

struct Bounds {
  // Starts inside out, so the first box added replaces it entirely and no flag for emptiness is
  // needed.
  Vec3 lo{INFINITY, INFINITY, INFINITY}, hi{-INFINITY, -INFINITY, -INFINITY};
  void add(const Bounds& b) {
    lo = {std::min(lo.x, b.lo.x), std::min(lo.y, b.lo.y), std::min(lo.z, b.lo.z)};
    hi = {std::max(hi.x, b.hi.x), std::max(hi.y, b.hi.y), std::max(hi.z, b.hi.z)};
  }
};

Bounds boundsOf(const NavGeometry& g) {
  Bounds b;
  for (Vec3 v : g.vertices)
    b.add({v, v});
  return b;
}

}  // namespace

NavGeometry collectNavGeometry(const Scene& scene) {
  NavGeometry g;
  for (const auto& root : scene.roots())
    forEachActive(*root, [&g](const GameObject& o) { addColliders(g, o); });
  return g;
}

// Runs without baking. No value means the scene fits the limits; otherwise one object is named
// with the reason.
std::optional<NavBoundsFault> checkNavBounds(const Scene& scene, const NavMeshSettings& s) {
  // Settings out of range are the project file's fault, reported with it.
  if (!navSettingsFault(s).empty())
    return std::nullopt;
  struct Placed {
    const GameObject* object;
    Bounds bounds;
  };
  std::vector<Placed> placed;
  std::optional<NavBoundsFault> fault;
  Bounds all;
  // Starts below zero so that even an object made only of walls, with no floor area, can become
  // the largest.
  double floor = 0, largestCells = -1;
  const GameObject* largest = nullptr;
  for (const auto& root : scene.roots()) {
    forEachActive(*root, [&](const GameObject& o) {
      NavGeometry one;
      addColliders(one, o);
      // Leaves only this object; the walk itself goes on, and this test keeps the first fault from
      // being replaced.
      if (one.vertices.empty() || fault)
        return;
      if (std::string why = navBoundsFault(one, s); !why.empty()) {
        fault = NavBoundsFault{&o, why};
        return;
      }
      placed.push_back({&o, boundsOf(one)});
      all.add(placed.back().bounds);
      double cells = surfaceCells(one, s.cellSize);
      floor += cells;
      if (cells > largestCells)
        largest = &o, largestCells = cells;
    });
  }
  if (fault || placed.empty())
    return fault;
  // Two opposite corners without triangles have the extent of the whole scene and no floor, so
  // only the span is tested here. The summed floor is compared separately below.
  std::string why = navBoundsFault(NavGeometry{{all.lo, all.hi}, {}}, s);
  if (why.empty()) {
    // No single object need be at fault here, so the one adding the most floor is named.
    if (floor > kMaxBakeCells)
      return NavBoundsFault{largest, tooMuchFloor(floor, s.cellSize)};
    return std::nullopt;
  }
  // Each collider is fine alone: levels are built round the origin, so the
  // one lying farthest from it is the stray.
  const Placed* far = &placed[0];
  // Distance is the largest coordinate of the box's centre, whatever its sign: a centre at (3, 0,
  // -50) gives 50.
  auto reach = [](const Placed& p) {
    Vec3 c = (p.bounds.lo + p.bounds.hi) * 0.5f;
    return std::max({std::fabs(c.x), std::fabs(c.y), std::fabs(c.z)});
  };
  for (const Placed& p : placed) {
    // On a tie the object met first in the scene stays.
    if (reach(p) > reach(*far))
      far = &p;
  }
  return NavBoundsFault{far->object, why};
}

}  // namespace qv
