// 32 chasing monsters on the navmesh of a 100 m maze, the player walking a
// small circle in sight of some of them: what the hostiles cost a frame,
// their crowd update included.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "hostiles/monster.h"
#include "hostiles/register_types.h"
#include "maze.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/register_types.h"
#include "platform/core/run.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation_system.h"
#include "platform/navigation/register_types.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register_types.h"
#include "player/death_camera.h"
#include "player/register_types.h"

namespace qv::bench {
namespace {

const Registry& registry() {
  static const Registry r = [] {
    Registry reg;
    registerPhysicsTypes(reg);
    registerNavigationTypes(reg);
    registerAudioTypes(reg);
    registerPlayerTypes(reg);
    registerHostilesTypes(reg);
    return reg;
  }();
  return r;
}

constexpr int kCells = 25;
constexpr float kCell = 4, kHalf = kCells * kCell / 2;
constexpr float kDt = 1.0f / 60;
// The player's layer does not meet the monsters' triggers, so no catch
// stops them and every frame costs the same.
constexpr int kPlayerLayer = 8, kMonsterLayer = 9;

Vec3 cellCentre(int x, int z) {
  return {-kHalf + x * kCell + kCell / 2, 0, -kHalf + z * kCell + kCell / 2};
}

void wall(Scene& scene, Vec3 centre, Vec3 size) {
  GameObject& o = scene.createObject("墙");
  o.transform().setPosition(centre);
  o.addComponent<BoxCollider>().size = size;
}

// Which walls of a cell are open: east to c + 1, north to c + kCells.
struct MazeGraph {
  std::vector<bool> east, north;

  std::vector<int> neighbours(int c) const {
    std::vector<int> out;
    if (c % kCells + 1 < kCells && !east[c])
      out.push_back(c + 1);
    if (c % kCells > 0 && !east[c - 1])
      out.push_back(c - 1);
    if (c + kCells < kCells * kCells && !north[c])
      out.push_back(c + kCells);
    if (c >= kCells && !north[c - kCells])
      out.push_back(c - kCells);
    return out;
  }
  // A few steps along the corridors, so patrols stay short by path, not
  // only as the crow flies.
  int walk(int c, int steps, std::mt19937& rng) const {
    for (int i = 0; i < steps; ++i) {
      std::vector<int> next = neighbours(c);
      c = next[rng() % next.size()];
    }
    return c;
  }
};

Vec3 cellCentre(int c) {
  return cellCentre(c % kCells, c / kCells);
}

// A grid of 4 m cells joined by a depth-first walk, walls 0.3 m thick.
MazeGraph buildMaze(Scene& scene) {
  auto [east, north] = bench::carveMaze(kCells);
  wall(scene, {0, -0.5f, 0}, {kCells * kCell, 1, kCells * kCell});
  for (int c = 0; c < kCells * kCells; ++c) {
    float x = -kHalf + (c % kCells) * kCell, z = -kHalf + (c / kCells) * kCell;
    if (east[c])
      wall(scene, {x + kCell, 1.25f, z + kCell / 2}, {0.3f, 2.5f, kCell});
    if (north[c])
      wall(scene, {x + kCell / 2, 1.25f, z + kCell}, {kCell, 2.5f, 0.3f});
  }
  wall(scene, {-kHalf, 1.25f, 0}, {0.3f, 2.5f, kCells * kCell});
  wall(scene, {0, 1.25f, -kHalf}, {kCells * kCell, 2.5f, 0.3f});
  return {std::move(east), std::move(north)};
}

GameObject& player(Scene& scene) {
  GameObject& root = scene.createObject("角色");
  root.setTag("玩家");
  root.setLayer(kPlayerLayer);
  root.transform().setPosition(cellCentre(kCells / 2, kCells / 2) + Vec3{0, 1, 0});
  auto& controller = root.addComponent<CharacterController>();
  controller.radius = 0.4f;
  controller.height = 1.8f;
  GameObject& pivot = scene.createObject("空", &root.transform());
  pivot.transform().setLocalPosition({0, 0.6f, 0});
  scene.createObject("摄像机", &pivot.transform());
  return root;
}

void monster(Scene& scene, Vec3 at, Vec3 lookAt, Transform& waypoints, AudioClip& chase,
             GameObject& effect) {
  GameObject& o = scene.createObject("怪");
  o.setLayer(kMonsterLayer);
  o.transform().setPosition(at);
  o.transform().lookAt({lookAt.x, at.y, lookAt.z});
  o.addComponent<NavMeshAgent>().radius = 0.4f;
  o.addComponent<AudioSource>();
  auto& trigger = o.addComponent<BoxCollider>();
  trigger.isTrigger = true;
  trigger.center = {0, 1, 0};
  trigger.size = {1, 2, 1};
  GameObject& eye = scene.createObject("眼", &o.transform());
  eye.transform().setLocalPosition({0, 1.9f, 0.1f});
  GameObject& view = scene.createObject("死亡视角", &o.transform());
  view.transform().setLocalPosition({0, 1.7f, 1.2f});
  view.setActive(false);
  auto& deathCamera = view.addComponent<死亡摄像机>();
  auto& m = o.addComponent<怪>();
  m.抵达距离玩家 = 15;
  m.到达一定距离攻击 = 1;
  m.音频 = {&chase};
  m.射线检测 = &eye.transform();
  m.面向角度 = 60;
  m.父物体 = &waypoints;
  m.按时间转换 = 5;
  m.摄像机 = &view.transform();
  m.死亡 = &deathCamera;
  m.后处理 = &effect;
}

struct Maze {
  std::unique_ptr<Run> run;
  Transform* player = nullptr;
  Vec3 centre;
  std::vector<怪*> monsters;

  explicit Maze(int monsterCount) {
    run = std::make_unique<Run>(registry(), RunOptions{.seed = 9, .echoLog = false});
    PhysicsSettings physics;
    physics.layerCollisions[kPlayerLayer] &= ~(1u << kMonsterLayer);
    physics.layerCollisions[kMonsterLayer] &= ~(1u << kPlayerLayer);
    installPhysics(*run, physics);
    installNavigation(*run);
    installAudio(*run);
    auto clip = std::make_unique<AudioClip>();
    clip->name = "追逐";
    clip->setSamples(std::vector<float>(8000, 0.1f), 8000);
    AudioClip& chase = static_cast<AudioClip&>(run->assets().add(std::move(clip)));

    auto scene = std::make_unique<Scene>("迷宫", 0);
    const MazeGraph maze = buildMaze(*scene);
    player = &bench::player(*scene).transform();
    centre = player->position();
    GameObject& effect = scene->createObject("后处理");
    effect.setActive(false);
    // Each monster patrols four points a few corridors from where it starts;
    // the near ones start by the player and patrol past them, so they turn
    // to them and see them.
    std::mt19937 rng(3);
    const int playerCell = kCells / 2 * kCells + kCells / 2;
    for (int i = 0; i < monsterCount; ++i) {
      const bool near = i % 4 == 0;
      const int start = near ? maze.walk(playerCell, 2, rng) : int(rng() % (kCells * kCells));
      GameObject& waypoints = scene->createObject("路点");
      for (int w = 0; w < 4; ++w) {
        const Vec3 at = near && w == 0 ? centre : cellCentre(maze.walk(start, 4, rng));
        scene->createObject("点", &waypoints.transform()).transform().setPosition(at);
      }
      monster(*scene, cellCentre(start), centre, waypoints.transform(), chase, effect);
    }
    run->activateScene(std::move(scene));
    for (const auto& root : run->activeScene().roots()) {
      if (auto* m = root->getComponent<怪>())
        monsters.push_back(m);
    }
    for (int i = 0; i < 120; ++i)
      frame();
  }
  // The player walks a circle of 1 m around the centre of the maze.
  void walk() {
    const double t = run->time().time;
    player->setPosition(centre + Vec3{float(std::cos(t)), 0, float(std::sin(t))});
  }
  void frame() {
    walk();
    run->frame(kDt);
  }
  int chasing() const {
    int n = 0;
    for (const 怪* m : monsters)
      n += m->追逐;
    return n;
  }
};

// Whole frames: with 32 monsters against an empty maze, the difference is
// the hostiles' share.
void BM_MazeFrame(benchmark::State& state) {
  Maze maze(int(state.range(0)));
  for (auto _ : state)
    maze.frame();
  state.counters["chasing"] = maze.chasing();
}
BENCHMARK(BM_MazeFrame)->Arg(0)->Arg(32)->Unit(benchmark::kMicrosecond);

// Only the hostiles: the crowd update and the monsters' own updates.
void BM_HostilesShare(benchmark::State& state) {
  Maze maze(int(state.range(0)));
  auto* navigation = maze.run->system<NavigationSystem>();
  Run& run = *maze.run;
  for (auto _ : state) {
    maze.walk();
    run.time().time += kDt;
    navigation->beginFrame(run);
    for (怪* m : maze.monsters)
      m->update();
  }
  state.counters["chasing"] = maze.chasing();
}
BENCHMARK(BM_HostilesShare)->Arg(32)->Unit(benchmark::kMicrosecond);

// The monsters' own code, without the crowd update: sight rays, audio,
// destinations.
void BM_MonsterUpdates(benchmark::State& state) {
  Maze maze(int(state.range(0)));
  Run& run = *maze.run;
  for (auto _ : state) {
    maze.walk();
    run.time().time += kDt;
    for (怪* m : maze.monsters)
      m->update();
  }
  state.counters["chasing"] = maze.chasing();
}
BENCHMARK(BM_MonsterUpdates)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qv::bench
