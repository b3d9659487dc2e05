// Every scene of the shipped build list, set up as the game sets itself up:
//   BM_LoadToInteractive  the scene file read, built, its navmesh baked,
//                         activated and its first frame drawn
//   BM_PeakMemory         the resident high-water mark of a fresh game
//                         process that loads the scene and plays 600 frames
//                         in the window (the process's own start-up included)
//   BM_WindowedFrame      frame time in a 1280x720 window under SDL's
//                         offscreen driver (Mesa's software rasteriser on the
//                         build machines), median and 99th percentile
// The player stands where the scene puts them; a cut-scene that moves on by
// itself is labelled with the scene it left for.
//
//   bench_levels [--content DIR] [benchmark flags]
//   bench_levels [--content DIR] --play-scene INDEX FILE   (what BM_PeakMemory runs: the
//                                          peak in bytes into FILE)

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <time.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/engine_setup.h"
#include "app/game_registry.h"
#include "flow/save_flag.h"
#include "platform/core/run.h"
#include "platform/core/stopwatch.h"
#include "platform/input/input_system.h"
#include "platform/render/detail/gl_window.h"
#include "platform/render/renderer.h"
#include "platform/scene/content_library.h"
#include "platform/scene/scene_manager.h"

extern char** environ;

namespace qv::bench {
namespace {

// The shipped content, or another tree given with --content.
std::string contentDir = QV_SOURCE_DIR "/content";
constexpr int kWidth = 1280, kHeight = 720;
constexpr float kFrame = 1.0f / 60;

// A run with the game's systems, its shared content loaded and no scene yet;
// in a window when `windowed` and a GL context can be had.
struct Game {
  std::filesystem::path data;
  std::unique_ptr<Run> run;
  SceneManager* scenes = nullptr;
  Renderer* renderer = nullptr;
  const GlApi* gl = nullptr;
  bool ready = false;  // the content is in; a window may still have failed
  std::string error;

  explicit Game(bool windowed) {
    data = std::filesystem::temp_directory_path() / ("bench_levels_" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    ContentLibrary content;
    ContentErrors errors;
    if (!content.open(contentDir, errors)) {
      error = "no content at " + contentDir;
      return;
    }
    addGameSceneChecks(content);
    run = std::make_unique<Run>(
        gameRegistry(),
        RunOptions{
            .seed = 1, .fixedDeltaTime = content.project().fixedDeltaTime, .echoLog = false});
    run->trace().setKeep(false);
    scenes = &installEngineSystems(*run, std::move(content), data);
    scenes->setDeterministic(true);
    installGameSystems(*run);
    if (InputSystem* input = run->system<InputSystem>())
      input->setScreenSize(kWidth, kHeight);
    ContentErrors shared;
    if (!scenes->loadShared(shared)) {
      error = "the shared content was refused";
      return;
    }
    primeSaveFlag(*run);
    ready = true;
    if (windowed)
      openWindow();
  }
  ~Game() {
    run.reset();
    std::filesystem::remove_all(data);
  }

  void openWindow() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    auto window =
        GlWindow::open({.width = kWidth, .height = kHeight, .hidden = true, .vsync = false}, error);
    if (!window) {
      error = "no GL context: " + error;
      return;
    }
    gl = &window->gl();
    renderer = &installRenderer(*run, std::move(window),
                                RenderOptions{.contentDir = contentDir, .fontFile = ""});
    if (!renderer->ready(error)) {
      renderer = nullptr;
      return;
    }
    renderer->setScreenSize(kWidth, kHeight);
  }

  // One frame, waiting for the rasteriser so the time is the picture's.
  void frame() {
    run->frame(kFrame);
    if (renderer)
      gl->Finish();
  }
};

const std::vector<std::string>& buildList() {
  static const std::vector<std::string> scenes = [] {
    ContentLibrary content;
    ContentErrors errors;
    content.open(contentDir, errors);
    return content.buildList().scenes;
  }();
  return scenes;
}

void labelScene(benchmark::State& state, const Game& game, int index) {
  std::string label = buildList()[std::size_t(index)];
  if (game.scenes->activeSceneIndex() != index)
    label += " (moved on to " + game.scenes->activeSceneName() + ")";
  state.SetLabel(label);
}

void BM_LoadToInteractive(benchmark::State& state) {
  int index = int(state.range(0));
  Game game(true);
  if (!game.ready) {
    state.SkipWithError(game.error.c_str());
    return;
  }
  SceneLoadTimes sum;
  for (auto _ : state) {
    state.PauseTiming();
    // Out of the way first, so that the time is the load's and not the unload's.
    game.run->activateScene(std::make_unique<Scene>("空"));
    state.ResumeTiming();
    if (!game.scenes->loadSceneNow(index)) {
      state.SkipWithError("the scene was refused");
      return;
    }
    game.frame();
    const SceneLoadTimes& t = game.scenes->lastLoadTimes();
    sum.read += t.read, sum.build += t.build, sum.bake += t.bake, sum.activate += t.activate;
  }
  auto perLoad = [&](double seconds) {
    return benchmark::Counter(seconds * 1e3 / double(state.iterations()));
  };
  state.counters["read_ms"] = perLoad(sum.read);
  state.counters["build_ms"] = perLoad(sum.build);
  state.counters["bake_ms"] = perLoad(sum.bake);
  state.counters["activate_ms"] = perLoad(sum.activate);
  state.counters["windowed"] = game.renderer ? 1 : 0;
  labelScene(state, game, index);
}

double cpuSeconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void BM_WindowedFrame(benchmark::State& state) {
  int index = int(state.range(0));
  Game game(true);
  if (!game.ready || !game.renderer) {
    state.SkipWithError(game.error.c_str());
    return;
  }
  if (!game.scenes->loadSceneNow(index)) {
    state.SkipWithError("the scene was refused");
    return;
  }
  for (int i = 0; i < 60; ++i)
    game.frame();
  std::vector<double> times, mainCpu, allCpu;
  times.reserve(std::size_t(state.max_iterations));
  mainCpu.reserve(std::size_t(state.max_iterations));
  allCpu.reserve(std::size_t(state.max_iterations));
  for (auto _ : state) {
    double thread0 = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    double process0 = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    Stopwatch clock;
    game.frame();
    times.push_back(clock.lap());
    mainCpu.push_back(cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - thread0);
    allCpu.push_back(cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process0);
  }
  // The CPU a frame costs, the main thread's and every thread's: a spike of
  // the game's own work shows there, a busy machine's only in the wall time.
  auto at = [](std::vector<double>& v, double q) {
    std::sort(v.begin(), v.end());
    return v[std::size_t(q * double(v.size() - 1))] * 1e3;
  };
  state.counters["p50_ms"] = at(times, 0.5);
  state.counters["p99_ms"] = at(times, 0.99);
  state.counters["max_ms"] = times.back() * 1e3;
  state.counters["main_cpu_p50_ms"] = at(mainCpu, 0.5);
  state.counters["main_cpu_p99_ms"] = at(mainCpu, 0.99);
  state.counters["all_cpu_p50_ms"] = at(allCpu, 0.5);
  state.counters["all_cpu_p99_ms"] = at(allCpu, 0.99);
  const RenderStats& s = game.renderer->stats();
  state.counters["draw_calls"] = s.drawCalls;
  labelScene(state, game, index);
}

// The resident high-water mark of this process, from /proc; 0 where unknown.
// (A spawned child's rusage would report the parent's: the mark carries over
// the exec from the address space the child was spawned from.)
long long highWaterBytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0)
      return std::atoll(line.c_str() + 6) * 1024;  // in kB
  }
  return 0;
}

// The child: what a player's process holds for the scene, written to `out`.
int playScene(int index, const char* out) {
  Game game(true);
  if (!game.ready || !game.scenes->loadSceneNow(index))
    return 1;
  for (int i = 0; i < 600; ++i)
    game.frame();
  std::ofstream(out) << highWaterBytes() << "\n";
  return 0;
}

void BM_PeakMemory(benchmark::State& state) {
  std::string index = std::to_string(state.range(0));
  std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  std::string out =
      (std::filesystem::temp_directory_path() / ("bench_levels_peak_" + std::to_string(::getpid())))
          .string();
  long long peak = 0;
  for (auto _ : state) {
    const char* argv[] = {self.c_str(),   "--content",   contentDir.c_str(),
                          "--play-scene", index.c_str(), out.c_str(),
                          nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, self.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ) !=
        0) {
      state.SkipWithError("cannot start the game process");
      return;
    }
    int status = 0;
    long long bytes = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        !(std::ifstream(out) >> bytes)) {
      state.SkipWithError("the game process failed");
      return;
    }
    peak = std::max(peak, bytes);
  }
  std::filesystem::remove(out);
  state.counters["peak_MB"] = double(peak) / (1024.0 * 1024.0);
  state.SetLabel(buildList()[std::size_t(state.range(0))]);
}

void everyScene(benchmark::internal::Benchmark* b) {
  b->ArgName("scene");
  for (std::size_t i = 0; i < buildList().size(); ++i)
    b->Arg(int(i));
}

BENCHMARK(BM_LoadToInteractive)->Apply(everyScene)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakMemory)->Apply(everyScene)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowedFrame)->Apply(everyScene)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv::bench

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--content") == 0) {
    qv::bench::contentDir = argv[2];
    argv[2] = argv[0];
    argv += 2;
    argc -= 2;
  }
  if (argc == 4 && std::strcmp(argv[1], "--play-scene") == 0)
    return qv::bench::playScene(std::atoi(argv[2]), argv[3]);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
