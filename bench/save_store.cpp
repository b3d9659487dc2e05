// One save of the game's snapshot (six keys, 20 backpack entries, 64
// presence flags, 8 doors): what it costs the frame thread, and how long
// the writer takes to get it to a durable file. Medians and p99 are in the
// counters (p50_us, p99_us / p50_ms, p99_ms).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "platform/storage/durable_file.h"
#include "platform/storage/save_store.h"

namespace {

using namespace qv;
using Clock = std::chrono::steady_clock;

struct BenchFolder {
  std::filesystem::path path;
  BenchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qv-bench-XXXXXX").string();
    path = ::mkdtemp(pattern.data());
  }
  ~BenchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

void writeSnapshot(SaveStore& store, int generation) {
  TransformRecord player{{float(generation), 1.6f, -3.25f}, Quat::euler(0, 37, 0), Vec3::one()};
  store.saveTransform("玩家位置信息", player);
  store.saveInt("场景编号保存", 2);
  std::vector<std::int32_t> ids(20), counts(20);
  for (int i = 0; i < 20; ++i) {
    ids[i] = i * 3 + generation % 7;
    counts[i] = 1 + i % 4;
  }
  store.saveInts("背包内容", std::move(ids));
  store.saveInts("背包内容数量", std::move(counts));
  std::vector<bool> flags(64);
  for (int i = 0; i < 64; ++i)
    flags[i] = (i + generation) % 3 == 0;
  store.saveBools("场景中物体", std::move(flags));
  std::vector<TransformRecord> doors;
  for (int i = 0; i < 8; ++i)
    doors.push_back({{float(i) * 4, 0, 12.5f}, Quat::euler(0, float(i) * 11, 0), Vec3::one()});
  store.saveTransforms("门状态", std::move(doors));
}

double percentile(std::vector<double> samples, double p) {
  if (samples.empty())
    return 0;
  std::size_t at = std::min(samples.size() - 1, std::size_t(p * double(samples.size())));
  std::nth_element(samples.begin(), samples.begin() + std::ptrdiff_t(at), samples.end());
  return samples[at];
}

// The frame thread: the six writes and the end-of-frame handover.
void BM_SaveFrameThread(benchmark::State& state) {
  BenchFolder dir;
  Log log;
  log.setEcho(false);
  SaveStore store(std::make_shared<PosixFileOps>(), dir.path, std::make_shared<Writer>(), log);
  std::vector<double> micros;
  int generation = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    writeSnapshot(store, ++generation);
    store.commit();
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  store.flush();
  state.counters["p50_us"] = percentile(micros, 0.5);
  state.counters["p99_us"] = percentile(micros, 0.99);
}
BENCHMARK(BM_SaveFrameThread)->Unit(benchmark::kMicrosecond);

// The writer thread's work for one commit: encode, temporary file, flush,
// keep the old file as backup, rename, flush the folder.
void BM_SaveToDurableFile(benchmark::State& state) {
  BenchFolder dir;
  Log log;
  log.setEcho(false);
  SaveStore values(std::make_shared<PosixFileOps>(), dir.path / "values",
                   std::make_shared<Writer>(), log);
  writeSnapshot(values, 1);
  DurableFile file(std::make_shared<PosixFileOps>(), dir.path / "QuorvaleSaveFile.qvsave",
                   "save file", [](std::string_view t) { return decodeSave(t).error; });
  auto ignore = [](LogLevel, std::string) {};
  std::vector<double> millis;
  for (auto _ : state) {
    auto start = Clock::now();
    std::error_code failed = file.replace(encodeSave(values.values()), ignore);
    millis.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    if (failed)
      state.SkipWithError("the replace failed");
  }
  state.counters["p50_ms"] = percentile(millis, 0.5);
  state.counters["p99_ms"] = percentile(millis, 0.99);
}
BENCHMARK(BM_SaveToDurableFile)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
