// Baking the navigation mesh of a 100 m x 100 m maze, of the peer level and
// of the widest floor a bake takes, as a background scene load does on its
// loader thread.

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cmath>
#include <random>
#include <vector>

#include "maze.h"
#include "platform/navigation/navmesh.h"

namespace qv::bench {
namespace {

void addBox(NavGeometry& g, Vec3 center, Vec3 size) {
  int base = static_cast<int>(g.vertices.size());
  Vec3 h = size * 0.5f;
  for (int i = 0; i < 8; ++i)
    g.vertices.push_back(center + Vec3{i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z});
  static const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                  {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
  for (const auto& f : faces) {
    g.triangles.insert(g.triangles.end(), {base + f[0], base + f[1], base + f[2], base + f[0],
                                           base + f[2], base + f[3]});
  }
}

// A 25 x 25 grid of 4 m cells, every cell joined by a depth-first walk, the
// walls left standing 0.3 m thick and 2.5 m high.
NavGeometry maze() {
  constexpr int n = 25;
  constexpr float cell = 4, half = n * cell / 2;
  auto [east, north] = bench::carveMaze(n);
  NavGeometry g;
  addBox(g, {0, -0.5f, 0}, {n * cell, 1, n * cell});
  for (int c = 0; c < n * n; ++c) {
    float x = -half + (c % n) * cell, z = -half + (c / n) * cell;
    if (east[c])
      addBox(g, {x + cell, 1.25f, z + cell / 2}, {0.3f, 2.5f, cell});
    if (north[c])
      addBox(g, {x + cell / 2, 1.25f, z + cell}, {cell, 2.5f, 0.3f});
  }
  addBox(g, {-half, 1.25f, 0}, {0.3f, 2.5f, n * cell});
  addBox(g, {0, 1.25f, -half}, {n * cell, 2.5f, 0.3f});
  return g;
}

double processCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

void BM_NavMeshBakeMaze(benchmark::State& state) {
  NavGeometry g = maze();
  int polygons = 0;
  for (auto _ : state) {
    auto mesh = bakeNavMesh(g, {});
    polygons = mesh ? mesh->polygonCount() : -1;
  }
  state.counters["polygons"] = polygons;
  state.counters["triangles"] = static_cast<double>(g.triangles.size() / 3);
}
BENCHMARK(BM_NavMeshBakeMaze)->Unit(benchmark::kMillisecond);

// The peer level's floor and grid of boxes: 2,000 boxes make a 360 m floor,
// 8,000 a 720 m one. Peak memory is the process's, so run it alone
// (--benchmark_filter) to read it for one size.
void BM_NavMeshBakePeerLevel(benchmark::State& state) {
  int boxes = static_cast<int>(state.range(0));
  int side = static_cast<int>(std::ceil(std::sqrt(double(boxes))));
  NavGeometry g;
  addBox(g, {side * 2.0f, -0.5f, side * 2.0f}, {side * 8.0f, 1, side * 8.0f});
  for (int i = 0; i < boxes; ++i)
    addBox(g, {(i % side) * 4.0f, 1.5f, (i / side) * 4.0f}, {1, 3, 1});
  int polygons = 0;
  double cpu = processCpuSeconds();
  for (auto _ : state) {
    auto mesh = bakeNavMesh(g, {});
    polygons = mesh ? mesh->polygonCount() : -1;
  }
  cpu = processCpuSeconds() - cpu;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["polygons"] = polygons;
  // The work of every thread: on a busy machine wall time says less.
  state.counters["cpu ms, all threads"] = cpu * 1e3 / state.iterations();
  state.counters["peak MB"] = usage.ru_maxrss / 1024.0;
}
BENCHMARK(BM_NavMeshBakePeerLevel)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

// The most floor a bake takes: N stacked 1,600 m slabs (one is at the
// budget, two are refused before any cell is sampled).
void BM_NavMeshBakeWidestFloors(benchmark::State& state) {
  NavGeometry g;
  for (int i = 0; i < state.range(0); ++i)
    addBox(g, {0, i * 4.0f, 0}, {1600, 0.5f, 1600});
  bool baked = false;
  for (auto _ : state)
    baked = bakeNavMesh(g, {}) != nullptr;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["baked"] = baked;
  state.counters["peak MB"] = usage.ru_maxrss / 1024.0;
}
BENCHMARK(BM_NavMeshBakeWidestFloors)
    ->Arg(1)
    ->Arg(8)
    ->Arg(40)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv::bench
