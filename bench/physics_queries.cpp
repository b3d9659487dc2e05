// Closest-hit rays against the 2,000-box level, through the engine's
// PhysicsWorld and straight through Bullet, to show what the wrapper costs;
// and against 20,000 boxes, crowded or spread out behind the hits, where a
// ray should cost no more than at 2,000.

#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <memory>

#include "physics_level.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register_types.h"

namespace qv::bench {
namespace {

const Registry& registry() {
  static Registry r = [] {
    Registry reg;
    registerPhysicsTypes(reg);
    return reg;
  }();
  return r;
}

void BM_PhysicsWorldRaycast(benchmark::State& state) {
  qv::Run run(registry(), RunOptions{.echoLog = false});
  PhysicsWorld& world = installPhysics(run);
  auto scene = std::make_unique<Scene>("level", 0);
  buildLevel(*scene, levelBoxes(int(state.range(0)), state.range(1) != 0));
  run.activateScene(std::move(scene));
  run.frame(1.0f / 60);
  auto rays = levelRays();
  std::size_t i = 0, hits = 0;
  for (auto _ : state) {
    const Ray& r = rays[i++ & 4095];
    hits += world.raycast(r.origin, r.direction).has_value();
  }
  state.counters["rays/s"] = benchmark::Counter(state.iterations(), benchmark::Counter::kIsRate);
  state.counters["hit share"] = double(hits) / state.iterations();
}
// Arguments: boxes, spread (the floor grows with them at the same density).
BENCHMARK(BM_PhysicsWorldRaycast)->Args({2000, 0})->Args({20000, 0})->Args({20000, 1});

// The same boxes and the same ray length in a bare Bullet collision world.
void BM_RawBulletRaycast(benchmark::State& state) {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btCollisionWorld world(&dispatcher, &broadphase, &config);
  std::vector<std::unique_ptr<btBoxShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  for (const LevelBox& b : levelBoxes()) {
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f));
    objects.push_back(std::make_unique<btCollisionObject>());
    objects.back()->setCollisionShape(shapes.back().get());
    objects.back()->setWorldTransform(btTransform(
        btQuaternion::getIdentity(), btVector3(b.position.x, b.position.y, b.position.z)));
    world.addCollisionObject(objects.back().get());
  }
  world.updateAabbs();
  auto rays = levelRays();
  std::size_t i = 0, hits = 0;
  for (auto _ : state) {
    const Ray& r = rays[i++ & 4095];
    Vec3 d = r.direction.normalized();
    btVector3 from(r.origin.x, r.origin.y, r.origin.z);
    btVector3 to = from + btVector3(d.x, d.y, d.z) * 10000.0f;
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    world.rayTest(from, to, cb);
    hits += cb.hasHit();
  }
  state.counters["rays/s"] = benchmark::Counter(state.iterations(), benchmark::Counter::kIsRate);
  state.counters["hit share"] = double(hits) / state.iterations();
  for (auto& o : objects)
    world.removeCollisionObject(o.get());
}
BENCHMARK(BM_RawBulletRaycast);

}  // namespace
}  // namespace qv::bench
