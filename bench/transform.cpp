// World placement reads down a hierarchy: a camera under a rig, items under
// a folder, read many times a frame and moved once.
#include <benchmark/benchmark.h>

#include "platform/core/run.h"

namespace {

using namespace qv;

const Registry& registry() {
  static const Registry r;
  return r;
}

// The deepest of a chain `depth` long, each link moved and turned a little.
Transform& chain(Run& run, int depth) {
  Transform* at = nullptr;
  for (int i = 0; i < depth; ++i) {
    GameObject& o = run.createObject("link", at);
    o.transform().setLocalPosition({0.5f, 1, 0.25f});
    o.transform().setLocalEulerAngles({0, 10, 5});
    at = &o.transform();
  }
  return *at;
}

// The item scan's pattern: the same placement read over and over.
void BM_ReadDeepWorldPosition(benchmark::State& state) {
  Run run(registry(), RunOptions{.echoLog = false});
  Transform& leaf = chain(run, int(state.range(0)));
  for (auto _ : state) {
    for (int i = 0; i < 200; ++i) {
      benchmark::DoNotOptimize(leaf.position());
      benchmark::DoNotOptimize(leaf.forward());
    }
  }
}
BENCHMARK(BM_ReadDeepWorldPosition)->Arg(2)->Arg(6);

// The worst case for kept placements: the top moves before every read.
void BM_MoveTopThenReadDeep(benchmark::State& state) {
  Run run(registry(), RunOptions{.echoLog = false});
  Transform& leaf = chain(run, int(state.range(0)));
  Transform& top = leaf.root();
  float x = 0;
  for (auto _ : state) {
    top.setLocalPosition({x += 0.001f, 0, 0});
    benchmark::DoNotOptimize(leaf.position());
  }
}
BENCHMARK(BM_MoveTopThenReadDeep)->Arg(2)->Arg(6);

}  // namespace
