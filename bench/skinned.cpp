// 32 skinned monsters walking, each a SkinnedMeshRenderer under an Animator
// whose states play the model's clips: the animation update of one frame
// (sampling, crossfades, joint matrices, bounds) without drawing, and the
// whole frame drawn at 1280x720. Also the read of every character model the
// levels use, the part of a level's load that the models add.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "offscreen_window.h"
#include "platform/animation/animation_system.h"
#include "platform/animation/animator.h"
#include "platform/animation/register_types.h"
#include "platform/core/run.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/register_types.h"
#include "platform/render/renderer.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/skinned_model.h"

namespace {

using namespace qv;

// Built once, on the first call, and handed out by reference after that. Being static, it outlives
// each Run the benchmarks construct from it.
const Registry& registry() {
  static const Registry r = [] {
    Registry reg;
    registerAnimationTypes(reg);
    registerRenderTypes(reg);
    return reg;
  }();
  return r;
}

// Patrols, with every eighth one running: crossfades come and go.
const char* kController = R"({"parameters": [{"name": "追逐", "type": "bool"}],
 "default": "巡逻",
 "states": [{"name": "巡逻", "loop": true, "clip": "walk", "fade": 0.3},
            {"name": "追", "loop": true, "clip": "run", "fade": 0.2}],
 "transitions": [{"from": "巡逻", "to": "追", "when": [{"bool": "追逐", "equals": true}]},
                 {"from": "追", "to": "巡逻", "when": [{"bool": "追逐", "equals": false}]}]})";

// Fills the run with 32 monsters that share one model and one controller, both owned by the run's
// assets. The returned pointers refer to components of the run's objects, so use them only while
// the run lives. If the model can't be read, the benchmark is marked as skipped and the list comes
// back empty, which callers must test before their timed loop.
std::vector<Animator*> buildMonsters(Run& run, benchmark::State& state) {
  auto model = std::make_unique<SkinnedModel>();
  model->name = "怪模型";
  model->file = "models/monster.glb";
  std::string error;
  if (!model->load(QV_SOURCE_DIR "/content", error)) {
    state.SkipWithError(error.c_str());
    return {};
  }
  SkinnedModel& m = static_cast<SkinnedModel&>(run.assets().add(std::move(model)));
  auto controller = std::make_unique<AnimatorController>();
  controller->name = "怪动作";
  controller->definition = kController;
  AnimatorController& c = static_cast<AnimatorController&>(run.assets().add(std::move(controller)));
  std::vector<Animator*> animators;
  for (int i = 0; i < 32; ++i) {
    GameObject& o = run.createObject("怪");
    // Four rows of eight: the remainder picks the column, the integer division the row. Monster 13
    // is column 5, row 1, so it stands at x = 3, z = 6.5.
    o.transform().setPosition({-7.0f + 2.0f * float(i % 8), 0, 4.0f + 2.5f * float(i / 8)});
    o.transform().setEulerAngles({0, 180.0f + 10.0f * float(i), 0});
    Animator& a = o.addComponent<Animator>();
    a.controller = &c;
    auto& r = o.addComponent<SkinnedMeshRenderer>();
    r.model = &m;
    animators.push_back(&a);
  }
  return animators;
}

// Every 90 frames a different eighth of them starts or stops running.
void steer(std::vector<Animator*>& animators, long frame) {
  // Frame 0 passes this test too, so the first call already sets a group running; between
  // multiples of 90 the flags stay as they were.
  if (frame % 90 != 0)
    return;
  // At frame 90 the phase is 1: monsters 1, 9, 17 and 25 start, while 0, 8, 16 and 24 are set back
  // to false. At frame 720 the phase is 8 and the first group runs again.
  long phase = frame / 90;
  for (std::size_t i = 0; i < animators.size(); ++i)
    animators[i]->setBool("追逐", long(i % 8) == phase % 8);
}

void BM_SkinnedAnimationUpdate(benchmark::State& state) {
  Run run(registry(), RunOptions{.echoLog = false});
  installAnimation(run, QV_SOURCE_DIR "/content");
  std::vector<Animator*> animators = buildMonsters(run, state);
  if (animators.empty())
    return;
  long frame = 0;
  // Untimed frames, so that first-frame work stays out of the samples. They don't advance the
  // counter, so steering still begins at frame 0.
  for (int i = 0; i < 3; ++i)
    run.frame(1.0f / 60);
  for (auto _ : state) {
    steer(animators, frame++);
    run.frame(1.0f / 60);
  }
  state.counters["characters"] = double(animators.size());
}
BENCHMARK(BM_SkinnedAnimationUpdate)->Unit(benchmark::kMillisecond);

void BM_SkinnedDraw(benchmark::State& state) {
  auto window = bench::openOffscreenWindow(state, 1280, 720);
  if (!window)
    return;
  std::string error;
  const GlApi& gl = window->gl();
  // Taken now because the window is moved into the renderer below, after which this pointer is
  // null. The `gl` reference stays in use, so it relies on the window object living on there.
  std::string label = window->description();
  Run run(registry(), RunOptions{.echoLog = false});
  installAnimation(run, QV_SOURCE_DIR "/content");
  std::vector<Animator*> animators = buildMonsters(run, state);
  if (animators.empty())
    return;
  GameObject& eye = run.createObject("eye");
  eye.transform().setPosition({0, 1.8f, -6});
  eye.transform().setEulerAngles({6, 0, 0});
  eye.addComponent<Camera>().farClipPlane = 60;
  for (int k = 0; k < 4; ++k) {
    GameObject& o = run.createObject("lamp");
    o.transform().setPosition({-6.0f + 4.0f * float(k), 3, 6});
    Light& l = o.addComponent<Light>();
    l.range = 10;
    l.intensity = 1.2f;
  }
  Renderer& renderer = installRenderer(run, std::move(window), {.contentDir = "", .fontFile = ""});
  if (!renderer.ready(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  renderer.setScreenSize(1280, 720);
  long frame = 0;
  for (int i = 0; i < 3; ++i)
    run.frame(1.0f / 60);
  // Waits for the warm-up frames' GL work, which would otherwise be charged to the first timed
  // iteration.
  gl.Finish();
  for (auto _ : state) {
    steer(animators, frame++);
    run.frame(1.0f / 60);
    // Without this wait the loop could time only the submission of commands, not their drawing.
    gl.Finish();
  }
  state.counters["draw_calls"] = renderer.stats().drawCalls;
  state.counters["visible"] = renderer.stats().visibleObjects;
  state.SetLabel(label);
}
BENCHMARK(BM_SkinnedDraw)->Unit(benchmark::kMillisecond);

void BM_ReadCharacterModels(benchmark::State& state) {
  const char* files[] = {"monster",    "attacker", "skin_stealer", "worker",
                         "tv_watcher", "follower", "hall_figure",  "ladder"};
  for (auto _ : state) {
    for (const char* f : files) {
      // A new model for each file, so nothing loaded earlier is reused; one iteration is all eight
      // reads.
      SkinnedModel m;
      m.file = std::string("models/") + f + ".glb";
      std::string error;
      if (!m.load(QV_SOURCE_DIR "/content", error))
        state.SkipWithError(error.c_str());
      benchmark::DoNotOptimize(m.data());
    }
  }
}
BENCHMARK(BM_ReadCharacterModels)->Unit(benchmark::kMillisecond);

}  // namespace
