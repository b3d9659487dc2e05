// Loading a generated scene of 5,000 objects: parse, build, resolve the
// references, then make it live in a run.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/asset.h"
#include "platform/core/run.h"
#include "platform/scene/scene_loader.h"

namespace {

// An asset without fields, there so that the clip named by each prop has something of the right
// type to resolve to.
class BenchClip : public qv::Asset {
  QV_TYPE(BenchClip)
};
QV_DEFINE_TYPE(BenchClip, "BenchClip", qv::Asset)
void BenchClip::reflect(qv::TypeBuilder<BenchClip>&) {}

// Carries fields of different kinds (numbers, a vector, a layer mask, an object reference, an
// asset reference and a list), so a load exercises more than plain values. It has no update of its
// own.
class BenchProp : public qv::Component {
  QV_TYPE(BenchProp)
 public:
  int id = 0;
  float range = 0;
  qv::Vec3 offset;
  qv::LayerMask mask;
  qv::Ref<qv::GameObject> neighbour;
  qv::Ref<BenchClip> clip;
  std::vector<int> items;
};
QV_DEFINE_TYPE(BenchProp, "BenchProp", qv::Component)
void BenchProp::reflect(qv::TypeBuilder<BenchProp>& t) {
  // These names are the keys generateScene writes into each prop's component entry; rename one and
  // the other must follow.
  t.field("id", &BenchProp::id)
      .field("range", &BenchProp::range)
      .field("offset", &BenchProp::offset)
      .field("mask", &BenchProp::mask)
      .field("neighbour", &BenchProp::neighbour)
      .field("clip", &BenchProp::clip)
      .field("items", &BenchProp::items);
}

// 50 rooms of 99 props each, every prop naming the previous one by path.
std::string generateScene(int rooms, int propsPerRoom) {
  std::string s = "{\"scene\": \"big\", \"objects\": [\n";
  for (int r = 0; r < rooms; ++r) {
    std::string room = "room" + std::to_string(r);
    // The separator goes before each room but the first, since JSON allows no trailing comma; the
    // props below do the same.
    s += r ? ",\n" : "";
    s += "{\"name\": \"" + room + "\", \"position\": [" + std::to_string(r * 10) +
         ", 0, 0], \"children\": [\n";
    for (int p = 0; p < propsPerRoom; ++p) {
      s += p ? ",\n" : "";
      // Prop 5 of room 3 names room3/prop4. Prop 0 has no predecessor and names itself, so every
      // path points at an object that exists.
      std::string prev = room + "/prop" + std::to_string(p ? p - 1 : 0);
      // Props stand in rows of ten: prop 37 is at x = 7, z = 3 within its room.
      s += "  {\"name\": \"prop" + std::to_string(p) + "\", \"tag\": \"道具\", \"position\": [" +
           std::to_string(p % 10) + ", 0, " + std::to_string(p / 10) +
           "], \"rotation\": [0, 45, 0], \"components\": [{\"type\": \"BenchProp\", \"id\": " +
           std::to_string(p) +
           ", \"range\": 2.5, \"offset\": [0, 1, 0], \"mask\": [\"Default\"], " +
           "\"neighbour\": \"" + prev + "\", \"clip\": \"step\", \"items\": [1, 2, 3]}]}";
    }
    s += "]}";
  }
  return s + "\n]}\n";
}

// The inputs both benchmarks share. The types and the tag are entered before the shared content
// loads, because that content names BenchClip by its type.
struct Fixture {
  qv::Registry registry;
  qv::ProjectSettings project;
  qv::AssetStore store;
  // 50 rooms plus 50 x 99 props make 5,000 objects; the objects counter below is a literal and
  // must be changed along with these arguments.
  std::string text = generateScene(50, 99);
  Fixture() {
    registry.add<BenchClip>();
    registry.add<BenchProp>();
    project.tags.push_back("道具");
    qv::ContentErrors errors;
    qv::loadSharedContent(
        registry, project,
        {{"assets/a.json", "a", R"({"assets": [{"type": "BenchClip", "name": "step"}]})"}}, {},
        store, errors);
  }
};

// Built on the first call, which both benchmarks make before their timed loops, so generating the
// text is not measured.
Fixture& fixture() {
  static Fixture f;
  return f;
}

// Each iteration's scene is also destroyed inside the loop, so teardown is part of the measured
// time.
void BM_BuildScene5000(benchmark::State& state) {
  Fixture& f = fixture();
  qv::LoadEnvironment env{f.registry, f.project, f.store};
  for (auto _ : state) {
    qv::ContentErrors errors;
    auto scene = qv::buildScene(env, f.text, "scenes/big.json", "big", 0, errors);
    if (!scene)
      state.SkipWithError("the generated scene was refused");
    benchmark::DoNotOptimize(scene);
  }
  state.counters["objects"] = 5000;
  state.counters["bytes"] = double(f.text.size());
}
BENCHMARK(BM_BuildScene5000)->Unit(benchmark::kMillisecond);

// One run serves every iteration, so activations after the first happen in a run that has already
// had a scene. The frame is timed too, which counts whatever the new scene does in its first one.
void BM_BuildAndActivateScene5000(benchmark::State& state) {
  Fixture& f = fixture();
  qv::LoadEnvironment env{f.registry, f.project, f.store};
  qv::Run run(f.registry, qv::RunOptions{.echoLog = false});
  for (auto _ : state) {
    qv::ContentErrors errors;
    run.activateScene(qv::buildScene(env, f.text, "scenes/big.json", "big", 0, errors));
    run.frame(1.0f / 60);
  }
}
BENCHMARK(BM_BuildAndActivateScene5000)->Unit(benchmark::kMillisecond);

}  // namespace
