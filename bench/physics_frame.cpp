// Whole frames of the 2,000-box level: the game's load (a controller walking, 32 agents
// walking and 50 rays), a level at rest, and one moving wall.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <random>

#include "physics_level.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation_system.h"
#include "platform/navigation/register_types.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register_types.h"

namespace qv::bench {
namespace {

// What the game asks of physics in a frame, roughly: the player's two moves
// and ground check, the sight and interaction rays, agents re-targeted.
class Driver : public Component {
  QV_TYPE(Driver)
 public:
  CharacterController* player = nullptr;
  std::vector<NavMeshAgent*> agents;
  PhysicsWorld* world = nullptr;
  std::vector<Ray> rays = levelRays();
  std::mt19937 rng{3};
  std::size_t next = 0;
  float heading = 0;
  long long hits = 0;

  void update() override {
    float dt = run().time().deltaTime;
    heading += dt * 0.7f;
    player->move(Vec3{std::sin(heading), 0, std::cos(heading)} * 3 * dt);
    player->move(Vec3{0, -2, 0} * dt);
    hits += world->checkSphere(player->transform().position(), 0.2f);
    for (int i = 0; i < 50; ++i) {
      const Ray& r = rays[next++ & 4095];
      hits += world->raycast(r.origin, r.direction).has_value();
    }
    std::uniform_real_distribution<float> place(-45, 45);
    for (NavMeshAgent* a : agents) {
      if (!a->hasPath() || a->remainingDistance() < 1)
        a->setDestination({place(rng), 0, place(rng)});
    }
  }
};
QV_DEFINE_TYPE(Driver, "Driver", Component)
void Driver::reflect(TypeBuilder<Driver>&) {}

const Registry& registry() {
  static Registry r = [] {
    Registry reg;
    registerPhysicsTypes(reg);
    registerNavigationTypes(reg);
    return reg;
  }();
  return r;
}

void BM_PhysicsFrame(benchmark::State& state) {
  qv::Run run(registry(), RunOptions{.echoLog = false});
  PhysicsWorld& world = installPhysics(run);
  installNavigation(run);
  auto scene = std::make_unique<Scene>("level", 0);
  buildLevel(*scene, levelBoxes());
  run.activateScene(std::move(scene));

  GameObject& p = run.createObject("player");
  p.setActive(false);
  p.transform().setPosition({0, 5, 0});
  auto& player = p.addComponent<CharacterController>();
  player.center = {0, 1, 0};
  p.setActive(true);
  auto& driver = run.createObject("driver").addComponent<Driver>();
  driver.player = &player;
  driver.world = &world;
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> place(-45, 45);
  for (int i = 0; i < 32; ++i) {
    GameObject& o = run.createObject("agent");
    o.transform().setPosition({place(rng), 0, place(rng)});
    driver.agents.push_back(&o.addComponent<NavMeshAgent>());
  }
  for (int i = 0; i < 120; ++i)  // warm up: paths planned, caches filled
    run.frame(1.0f / 60);
  for (auto _ : state)
    run.frame(1.0f / 60);
  benchmark::DoNotOptimize(driver.hits);
}
BENCHMARK(BM_PhysicsFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

// A frame of a level where nothing moves: the physics world's share of it
// should not grow with the number of boxes.
void BM_PhysicsFrameStill(benchmark::State& state) {
  qv::Run run(registry(), RunOptions{.echoLog = false});
  installPhysics(run);
  auto scene = std::make_unique<Scene>("level", 0);
  buildLevel(*scene, levelBoxes(int(state.range(0))));
  run.activateScene(std::move(scene));
  for (int i = 0; i < 3; ++i)
    run.frame(1.0f / 60);
  for (auto _ : state)
    run.frame(1.0f / 60);
  state.counters["boxes"] = double(state.range(0));
}
BENCHMARK(BM_PhysicsFrameStill)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// A level's first frame after its load: the broadphase trees of its
// colliders are the load's work, so this frame costs what any other does.
void BM_PhysicsFirstFrame(benchmark::State& state) {
  std::vector<LevelBox> boxes = levelBoxes(int(state.range(0)));
  double loadSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto run = std::make_unique<qv::Run>(registry(), RunOptions{.echoLog = false});
    installPhysics(*run);
    auto scene = std::make_unique<Scene>("level", 0);
    buildLevel(*scene, boxes);
    auto start = std::chrono::steady_clock::now();
    run->activateScene(std::move(scene));
    loadSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.ResumeTiming();
    run->frame(1.0f / 60);
    state.PauseTiming();
    run.reset();
    state.ResumeTiming();
  }
  state.counters["activate_ms"] = loadSeconds * 1e3 / double(state.iterations());
  state.counters["boxes"] = double(state.range(0));
}
BENCHMARK(BM_PhysicsFirstFrame)->Arg(2000)->Unit(benchmark::kMicrosecond)->Iterations(20);

class WallMover : public Component {
  QV_TYPE(WallMover)
 public:
  Transform* wall = nullptr;
  PhysicsWorld* world = nullptr;
  float phase = 0;
  long long hits = 0;

  void update() override {
    phase += 0.1f;
    wall->setPosition({std::sin(phase) * 3, 1, 0});
    hits += world->raycast({0, 1, -20}, {0, 0, 1}).has_value();
  }
};
QV_DEFINE_TYPE(WallMover, "WallMover", Component)
void WallMover::reflect(TypeBuilder<WallMover>&) {}

// The same level with one wall moved and a ray cast at it every frame.
void BM_PhysicsFrameOneMover(benchmark::State& state) {
  qv::Run run(registry(), RunOptions{.echoLog = false});
  PhysicsWorld& world = installPhysics(run);
  auto scene = std::make_unique<Scene>("level", 0);
  buildLevel(*scene, levelBoxes(int(state.range(0))));
  run.activateScene(std::move(scene));
  GameObject& wall = run.createObject("wall");
  wall.addComponent<BoxCollider>().size = {4, 2, 0.5f};
  auto& mover = run.createObject("mover").addComponent<WallMover>();
  mover.wall = &wall.transform();
  mover.world = &world;
  for (int i = 0; i < 3; ++i)
    run.frame(1.0f / 60);
  for (auto _ : state)
    run.frame(1.0f / 60);
  benchmark::DoNotOptimize(mover.hits);
}
BENCHMARK(BM_PhysicsFrameOneMover)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qv::bench
