// Update dispatch, tag search and scene unloading on a populated run.
#include <benchmark/benchmark.h>

#include "platform/core/run.h"

namespace {

using namespace qv;

class Ticker : public Component {
  QV_TYPE(Ticker)
 public:
  int ticks = 0;
  void update() override { ++ticks; }
  void fixedUpdate() override {}
  void lateUpdate() override {}
};

Sequence forever() {
  for (;;)
    co_await waitSeconds(60);
}
QV_DEFINE_TYPE(Ticker, "Ticker", Component)
void Ticker::reflect(TypeBuilder<Ticker>&) {}

const Registry& registry() {
  static const Registry r = [] {
    Registry reg;
    reg.add<Ticker>();
    return reg;
  }();
  return r;
}

// One frame's update of 10,000 live components, reported per component.
void BM_UpdateDispatch(benchmark::State& state) {
  const int count = int(state.range(0));
  Run run(registry(), RunOptions{.echoLog = false});
  for (int i = 0; i < count; ++i)
    run.createObject("t").addComponent<Ticker>();
  run.frame(1.0f / 60);
  Ticker* probe = run.findComponent<Ticker>();
  for (auto _ : state)
    run.frame(1.0f / 60);
  if (!probe || probe->ticks < int(state.iterations()))
    state.SkipWithError("updates did not run");
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["ns_per_component"] =
      benchmark::Counter(double(state.iterations()) * count,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateDispatch)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Tag search among 10,000 objects: the cost follows the tagged ones.
void BM_FindAllWithTag(benchmark::State& state) {
  const int tagged = int(state.range(0));
  const int total = int(state.range(1));
  Run run(registry(), RunOptions{.echoLog = false});
  for (int i = 0; i < total; ++i) {
    GameObject& o = run.createObject("o");
    if (i % (total / tagged) == 0)
      o.setTag("道具");
  }
  std::vector<GameObject*> found;
  for (auto _ : state) {
    run.findAllWithTag("道具", found);
    benchmark::DoNotOptimize(found.data());
  }
  state.counters["found"] = double(found.size());
}
BENCHMARK(BM_FindAllWithTag)->Args({100, 10000})->Args({100, 100000})->Args({1000, 100000});

// Unloading a scene of N root objects, each with a ticking component and
// half of them tagged: linear in N (it was quadratic).
void BM_UnloadScene(benchmark::State& state) {
  const int count = int(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    Run run(registry(), RunOptions{.echoLog = false});
    auto scene = std::make_unique<Scene>("big", 0);
    for (int i = 0; i < count; ++i) {
      GameObject& o = scene->createObject("o");
      o.addComponent<Ticker>();
      if (i % 2)
        o.setTag("道具");
    }
    run.activateScene(std::move(scene));
    run.frame(1.0f / 60);
    state.ResumeTiming();
    run.activateScene(std::make_unique<Scene>("empty", 1));
  }
  state.SetComplexityN(count);
}
BENCHMARK(BM_UnloadScene)
    ->RangeMultiplier(4)
    ->Range(1 << 12, 1 << 18)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// Destroying one object of a scene of N, each with an update, a fixed and a
// late update and a running sequence: the cost of leaving the dispatch lists
// and the sequences, without the compaction the next frame does once. Timed
// over 64 objects at a time, the frames between them untimed.
void BM_DestroyOneObject(benchmark::State& state) {
  const int count = int(state.range(0));
  constexpr int kBatch = 64;
  Run run(registry(), RunOptions{.echoLog = false});
  for (int i = 0; i < count;) {
    GameObject& parent = run.createObject("group");
    for (int j = 0; j < 15 && i < count; ++j, ++i)
      run.createObject("o", &parent.transform()).addComponent<Ticker>().startSequence(forever());
  }
  GameObject& holder = run.createObject("holder");
  std::vector<GameObject*> victims;
  for (auto _ : state) {
    state.PauseTiming();
    victims.clear();
    for (int i = 0; i < kBatch; ++i) {
      GameObject& o = run.createObject("victim", &holder.transform());
      o.addComponent<Ticker>().startSequence(forever());
      victims.push_back(&o);
    }
    run.frame(1.0f / 60);
    state.ResumeTiming();
    for (GameObject* o : victims)
      run.destroyImmediate(*o);
    state.PauseTiming();
    run.frame(1.0f / 60);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
  state.counters["per_object"] =
      benchmark::Counter(double(state.iterations()) * kBatch,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DestroyOneObject)
    ->RangeMultiplier(8)
    ->Range(1 << 9, 1 << 18)
    ->Iterations(50)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
