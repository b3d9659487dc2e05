// The peer engine's benchmark level (a grid of boxes over a floor, tagged
// items scanned by the interaction ray, save points casting sight rays at
// the player, a player walking a square, agents walking to random targets)
// written as our own content and played by the headless runner with the
// game's real components. Prints the runner's --stats.
//
//   bench_level [--boxes N] [--items N] [--eyes N] [--agents N] [--frames N] [--keep DIR]
//               [--far-interval N]
//
// The crowd is made to hold every agent; --far-interval sets the project's
// navAgent.farInterval (1: every agent steps every frame).

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

#include <unistd.h>

#include "app/game_registry.h"
#include "app/headless_runner.h"
#include "platform/core/run.h"
#include "platform/navigation/nav_mesh_agent.h"

namespace qv::bench {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

constexpr const char* kSceneName = "peer_level";

struct Params {
  int boxes = 2000, items = 200, eyes = 50, agents = 32;
  long long frames = 3600;
  int farInterval = 0;  // the project's own
  std::string keep;
};

// Walks its agent to a random point of the level, a new one once within a
// metre on the ground plane (targets float a metre up, agents walk the
// floor), and sets the destination every frame as a chaser does. A target
// the mesh moved or a crowd that holds the agent still for a second gets a
// new one: no agent stops for good, as none does in the peer.
class BenchWanderer : public Component {
  QV_TYPE(BenchWanderer)
 public:
  float extent = 100;
  Vec3 target{};

  void start() override {
    agent_ = gameObject().getComponent<NavMeshAgent>();
    pick(extent);
  }
  void update() override {
    if (!agent_)
      return;
    Vec3 at = transform().position();
    Vec3 velocity = agent_->velocity();
    still_ = velocity.x * velocity.x + velocity.z * velocity.z < 0.01f
                 ? still_ + run().time().deltaTime
                 : 0.0f;
    if (flatDistance(target, at) < 1.0f || flatDistance(agent_->destination(), at) < 1.0f ||
        still_ > 1.0f)
      pick(100);
    agent_->setDestination(target);
  }

 private:
  static float flatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
  void pick(float size) {
    target = {run().random().range(0.0f, size), 1, run().random().range(0.0f, size)};
    still_ = 0;
  }
  NavMeshAgent* agent_ = nullptr;
  float still_ = 0;
};
QV_DEFINE_TYPE(BenchWanderer, "BenchWanderer", Component)
void BenchWanderer::reflect(TypeBuilder<BenchWanderer>& type) {
  type.field("extent", &BenchWanderer::extent);
}

json vec(float x, float y, float z) {
  return json::array({x, y, z});
}

// The player's rig and the HUD it needs, taken from the game's first level.
json rigOf(const json& level) {
  static const std::string_view keep[] = {"角色",     "玩家画布",     "存档管理", "画布",
                                          "背包界面", "笔记界面",     "设置画布", "纸质显示",
                                          "死亡界面", "san值死亡界面"};
  json rig = json::array();
  for (const json& o : level["objects"]) {
    for (std::string_view name : keep) {
      if (o.value("name", "") == name)
        rig.push_back(o);
    }
  }
  for (json& o : rig) {
    if (!o.contains("components"))
      continue;
    json& components = o["components"];
    for (auto it = components.begin(); it != components.end();) {
      // The document marker opens a document of the first level.
      if (it->value("path", "") == "文档标记") {
        for (const char* list : {"onClickTargets", "onClickComponents", "onClickActions"})
          (*it)[list] = json::array();
      }
      if ((*it)["type"] == "射线检测")
        it->erase("纸质");  // a paper of the first level, not of this one
      if ((*it)["type"] == "加载存档管理器")
        (*it)["场景中是否有门"] = false, (*it)["门"] = json::array();
      ++it;
    }
  }
  return rig;
}

json level(const Params& p, const json& rig) {
  std::mt19937 rng(1);
  int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(p.boxes))));
  float size = side * 4.0f;
  std::uniform_real_distribution<float> across(0, size);
  json objects = json::array();
  for (json o : rig) {
    if (o["name"] == "角色")
      o["position"] = vec(2, 1, 2);
    objects.push_back(o);
  }
  objects.push_back(
      {{"name", "floor"},
       {"position", vec(size / 2, -0.5f, size / 2)},
       {"components", {{{"type", "BoxCollider"}, {"size", vec(size * 2, 1, size * 2)}}}}});
  json boxes = json::array();
  for (int i = 0; i < p.boxes; ++i) {
    boxes.push_back({{"name", "box" + std::to_string(i)},
                     {"position", vec((i % side) * 4.0f, 1.5f, (i / side) * 4.0f)},
                     {"components", {{{"type", "BoxCollider"}, {"size", vec(1, 3, 1)}}}}});
  }
  objects.push_back({{"name", "boxes"}, {"children", boxes}});
  json items = json::array();
  for (int i = 0; i < p.items; ++i) {
    float x = across(rng), z = across(rng);
    items.push_back(
        {{"name", "item" + std::to_string(i)}, {"tag", "道具"}, {"position", vec(x, 1, z)}});
  }
  objects.push_back({{"name", "items"}, {"children", items}});
  for (int i = 0; i < p.eyes; ++i) {
    std::string name = "eye" + std::to_string(i);
    float x = across(rng), z = across(rng);
    // Armed as saved: the sight ray is cast every frame, the file is not written.
    objects.push_back({{"name", name},
                       {"position", vec(x, 1.5f, z)},
                       {"components",
                        {{{"type", "区域保存"},
                          {"存档判定数值", "新游戏全局判定"},
                          {"保存是否触发", true},
                          {"自身", name},
                          {"射线检测距离", 1000},
                          {"背包内容", "玩家画布"}}}}});
  }
  for (int i = 0; i < p.agents; ++i) {
    objects.push_back(
        {{"name", "agent" + std::to_string(i)},
         {"position", vec(2 + (i % 8) * 4.0f, 1, 2 + (i / 8) * 4.0f)},
         {"components",
          {{{"type", "NavMeshAgent"}, {"speed", 3}, {"radius", 0.4f}, {"height", 1.8f}},
           // The peer's kinematic sphere, a metre up as its agents stand.
           {{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
           {{"type", "SphereCollider"}, {"radius", 0.4f}, {"center", vec(0, 1, 0)}},
           {{"type", "BenchWanderer"}, {"extent", size}}}}});
  }
  return {{"scene", kSceneName}, {"objects", objects}};
}

// The peer's walk: a square, 240 frames a side.
std::string walkScript(long long frames) {
  static const char* sides[] = {"1 0", "0 1", "-1 0", "0 -1"};
  std::string s;
  for (long long f = 0, k = 0; f < frames; f += 240, ++k)
    s += "at " + std::to_string(f) + " joystick " + sides[k % 4] + "\n";
  return s;
}

bool write(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

bool parse(int argc, char** argv, Params& p) {
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string_view flag = argv[i];
    const char* v = argv[i + 1];
    if (flag == "--boxes")
      p.boxes = std::atoi(v);
    else if (flag == "--items")
      p.items = std::atoi(v);
    else if (flag == "--eyes")
      p.eyes = std::atoi(v);
    else if (flag == "--agents")
      p.agents = std::atoi(v);
    else if (flag == "--frames")
      p.frames = std::atoll(v);
    else if (flag == "--keep")
      p.keep = v;
    else if (flag == "--far-interval")
      p.farInterval = std::atoi(v);
    else
      return false;
  }
  return argc % 2 == 1 && p.boxes > 0 && p.items >= 0 && p.eyes >= 0 && p.agents >= 0 &&
         p.frames > 0 && p.farInterval >= 0;
}

int main(int argc, char** argv) {
  Params p;
  if (!parse(argc, argv, p)) {
    std::fprintf(stderr,
                 "usage: bench_level [--boxes N] [--items N] [--eyes N] [--agents N] [--frames N] "
                 "[--keep DIR] [--far-interval N]\n");
    return 2;
  }
  fs::path source = fs::path(QV_SOURCE_DIR) / "content";
  fs::path dir = p.keep.empty()
                     ? fs::temp_directory_path() / ("qv_bench_level_" + std::to_string(::getpid()))
                     : fs::path(p.keep);
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir / "data", ec);
  fs::copy(source, dir / "content", fs::copy_options::recursive, ec);
  if (ec) {
    std::fprintf(stderr, "error: cannot copy %s: %s\n", source.c_str(), ec.message().c_str());
    return 1;
  }
  std::ifstream first(source / "scenes" / "主线1.json");
  json build = json::parse(std::ifstream(source / "build.json"));
  build["scenes"].push_back(kSceneName);
  json scene = level(p, rigOf(json::parse(first)));
  json project = json::parse(std::ifstream(source / "project.json"));
  json& crowd = project["navAgent"];
  crowd["crowdCapacity"] = std::max(crowd.value("crowdCapacity", 128), p.agents);
  if (p.farInterval > 0)
    crowd["farInterval"] = p.farInterval;
  if (!write(dir / "content" / "build.json", build.dump(1)) ||
      !write(dir / "content" / "project.json", project.dump(1)) ||
      !write(dir / "content" / "scenes" / (std::string(kSceneName) + ".json"), scene.dump()) ||
      !write(dir / "walk.txt", walkScript(p.frames))) {
    std::fprintf(stderr, "error: cannot write the level into %s\n", dir.c_str());
    return 1;
  }

  static const Registry registry = [] {
    Registry r = gameRegistry();
    r.add<BenchWanderer>();
    return r;
  }();
  RunnerOptions options;
  options.headless = true;
  options.contentDir = (dir / "content").string();
  options.dataDir = (dir / "data").string();
  options.scene = kSceneName;
  options.frames = p.frames;
  options.inputFile = (dir / "walk.txt").string();
  options.stats = true;
  std::fprintf(stderr, "level: boxes %d items %d eyes %d agents %d frames %lld\n", p.boxes, p.items,
               p.eyes, p.agents, p.frames);
  int code = runGame(options, registry);
  if (p.keep.empty())
    fs::remove_all(dir, ec);
  return code;
}

}  // namespace
}  // namespace qv::bench

int main(int argc, char** argv) {
  return qv::bench::main(argc, argv);
}
