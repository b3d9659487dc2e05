// A whole frame of the generated 2,000-box level at 1280x720 with 16 lights,
// drawn by whatever GL the machine offers (Mesa's software rasteriser on
// the build machines), at each picture-quality preset of the game: 0 low,
// 1 high, 2 highest. Reports the frame time and the draw calls it took.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "offscreen_window.h"
#include "physics_level.h"
#include "platform/core/run.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/register_types.h"
#include "platform/render/renderer.h"
#include "settings/quality_presets.h"

namespace {

using namespace qv;

// Built on the first call and kept for the life of the process, so later repetitions of the
// benchmark register no types again.
const Registry& registry() {
  static const Registry r = [] {
    Registry reg;
    registerRenderTypes(reg);
    return reg;
  }();
  return r;
}

// Fills the run's active scene directly. Materials come first because the boxes pick theirs by
// index.
void buildLevel(Run& run) {
  const char* textures[] = {"wallpaper", "concrete", "carpet", "metal_grating"};
  std::vector<Material*> materials;
  for (const char* t : textures) {
    auto m = std::make_unique<Material>();
    m->name = t;
    m->texture = t;
    // Ownership moves into the run's assets, so only the raw pointer is kept here. The downcast
    // holds because the object was made as a Material just above.
    materials.push_back(static_cast<Material*>(&run.assets().add(std::move(m))));
  }
  int i = 0;
  for (const bench::LevelBox& b : bench::levelBoxes()) {
    GameObject& o = run.createObject("box");
    o.transform().setPosition(b.position);
    // The box's size goes in as scale: the floor, first in the list, becomes 100 x 1 x 100.
    o.transform().setLocalScale(b.size);
    auto& r = o.addComponent<MeshRenderer>();
    // Cycles through the four materials, so the 4 must match the length of `textures`.
    r.material = materials[std::size_t(i++ % 4)];
  }
  for (int k = 0; k < 16; ++k) {
    GameObject& o = run.createObject("lamp");
    // A 4 x 4 grid at 24 m spacing, from -36 to 36 each way: k = 6 gives x = 12, z = -12.
    o.transform().setPosition({-36.0f + 24.0f * float(k % 4), 4, -36.0f + 24.0f * float(k / 4)});
    Light& l = o.addComponent<Light>();
    l.range = 18;
    l.intensity = 1.2f;
    // Lamps 0, 3, 6, 9, 12 and 15 flicker, six of the sixteen.
    l.flickerAmount = k % 3 == 0 ? 0.5f : 0;
  }
  GameObject& eye = run.createObject("eye");
  eye.setTag("MainCamera");
  eye.transform().setPosition({0, 1.7f, -46});
  eye.transform().setEulerAngles({8, 0, 0});
  Camera& c = eye.addComponent<Camera>();
  c.farClipPlane = 150;
  run.activeScene().renderSettings = {
      .fog = true, .fogColor = {0.1f, 0.1f, 0.08f, 1}, .fogEnd = 120};
}

void BM_RenderFrame(benchmark::State& state) {
  auto window = bench::openOffscreenWindow(state, 1280, 720);
  if (!window)
    return;
  std::string error;
  // Taken before `window` is moved into the renderer below, which leaves the pointer here null.
  const GlApi& gl = window->gl();
  std::string label = window->description();
  Run run(registry(), RunOptions{.echoLog = false});
  buildLevel(run);
  Renderer& renderer = installRenderer(run, std::move(window), {.contentDir = "", .fontFile = ""});
  if (!renderer.ready(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  renderer.setScreenSize(1280, 720);
  renderer.setQuality(settings::renderQualityFor(state.range(0) != 0));
  // Untimed warm-up; the Finish after it keeps its queued drawing out of the first timed frame.
  for (int i = 0; i < 3; ++i)
    run.frame(1.0f / 60);
  gl.Finish();
  for (auto _ : state) {
    run.frame(1.0f / 60);
    // Wait for the rasteriser, so the time is the picture's and not the queue's.
    gl.Finish();
  }
  const RenderStats& s = renderer.stats();
  state.counters["draw_calls"] = s.drawCalls;
  state.counters["visible"] = s.visibleObjects;
  state.counters["lights"] = s.lights;
  state.counters["scene_pixels"] = double(s.sceneWidth) * s.sceneHeight;
  state.SetLabel(label);
}
// Each repetition calls the function afresh, window and level included.
BENCHMARK(BM_RenderFrame)
    ->ArgName("battery_saver")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
