// The peer's render scene drawn by our renderer: 2,000 boxes (1 x 3 x 1 m, on
// a 4 m grid) over a floor twice the field each way, N point lights of 10 m
// range spaced round the camera's path 2.75 m up, linear fog from 3 to 22 m,
// and a camera (eye 1.7 m, vertical field of view 65, clip 0.05 to 60 m)
// walking a square of 24 m side in the aisles, one lap every 600 frames:
// every number shared with the peer's scene. Each iteration is one frame at
// the next pose, so the 600 iterations are one lap, as the peer measures.
// Arguments: lights, then the window's width and height. Besides the wall
// time, all_threads_cpu_ms is the CPU time of every thread per frame.
//
//   QV_RENDER_PEER_SHOT=DIR bench_render_peer   also writes each run's last
//                                               frame to DIR/peer_L_WxH.png
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include <sys/resource.h>

#include "offscreen_window.h"
#include "platform/core/run.h"
#include "platform/render/camera.h"
#include "platform/render/image.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/register_types.h"
#include "platform/render/renderer.h"

namespace {

using namespace qv;

constexpr int kBoxes = 2000;
constexpr int kPeriod = 600;
constexpr float kEye = 1.7f;
constexpr float kLightHeight = 2.75f;
constexpr float kLightRange = 10;
constexpr float kSquareHalf = 12;

// User and system time of every thread of this process (the rasteriser's
// too), in seconds: steadier than the wall clock on a loaded machine.
double processCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto s = [](timeval t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
  return s(u.ru_utime) + s(u.ru_stime);
}

const Registry& registry() {
  static const Registry r = [] {
    Registry reg;
    registerRenderTypes(reg);
    return reg;
  }();
  return r;
}

int fieldSide() {
  return int(std::ceil(std::sqrt(float(kBoxes))));
}

// The corners of the walk, round the middle aisle of the field.
Vec2 corner(int k) {
  float extent = float(fieldSide()) * 4;
  float c = 4 * std::floor(extent / 8) + 2;
  const float dx[4] = {-1, 1, 1, -1}, dz[4] = {-1, -1, 1, 1};
  return {c + dx[k % 4] * kSquareHalf, c + dz[k % 4] * kSquareHalf};
}

// s in [0, 4): from corner floor(s) towards the next.
Vec2 along(float s) {
  int k = int(s);
  Vec2 a = corner(k), b = corner(k + 1);
  float u = s - float(k);
  return {a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u};
}

void place(Transform& eye, int frame) {
  float s = float(frame % kPeriod) * 4 / float(kPeriod);
  int k = int(s);
  Vec2 p = along(s);
  Vec2 a = corner(k), b = corner(k + 1);
  float yaw = std::atan2(b.x - a.x, b.y - a.y) / kDegToRad;
  eye.setPosition({p.x, kEye, p.y});
  eye.setEulerAngles({0, yaw, 0});
}

Material& plainMaterial(Run& run, const char* name, Color color) {
  auto m = std::make_unique<Material>();
  m->name = name;
  m->color = color;
  return static_cast<Material&>(run.assets().add(std::move(m)));
}

Transform& buildScene(Run& run, int lights) {
  Material& boxMaterial = plainMaterial(run, "渲染箱", {0.62f, 0.56f, 0.44f, 1});
  Material& floorMaterial = plainMaterial(run, "渲染地面", {0.42f, 0.4f, 0.33f, 1});
  int side = fieldSide();
  float extent = float(side) * 4;
  GameObject& floor = run.createObject("地面");
  floor.transform().setPosition({extent / 2, 0, extent / 2});
  float floorScale = extent * 2 / 10;
  floor.transform().setLocalScale({floorScale, floorScale, floorScale});
  auto& fr = floor.addComponent<MeshRenderer>();
  fr.mesh = "plane";
  fr.material = &floorMaterial;
  for (int i = 0; i < kBoxes; ++i) {
    GameObject& o = run.createObject("箱");
    o.transform().setPosition({float(i % side) * 4, 1.5f, float(i / side) * 4});
    o.transform().setLocalScale({1, 3, 1});
    o.addComponent<MeshRenderer>().material = &boxMaterial;
  }
  for (int i = 0; i < lights; ++i) {
    Vec2 p = along((float(i) + 0.5f) * 4 / float(lights));
    GameObject& o = run.createObject("灯");
    o.transform().setPosition({p.x, kLightHeight, p.y});
    Light& l = o.addComponent<Light>();
    l.color = {1, 0.9f, 0.72f, 1};
    l.intensity = 1;
    l.range = kLightRange;
  }
  GameObject& eye = run.createObject("点");
  eye.setTag("MainCamera");
  Camera& c = eye.addComponent<Camera>();
  c.fieldOfView = 65;
  c.nearClipPlane = 0.05f;
  c.farClipPlane = 60;
  c.clearColor = {0.3f, 0.25f, 0.11f, 1};
  run.activeScene().renderSettings = {.ambient = {0.2f, 0.17f, 0.09f, 1},
                                      .fog = true,
                                      .fogColor = {0.3f, 0.25f, 0.11f, 1},
                                      .fogStart = 3,
                                      .fogEnd = 22};
  return eye.transform();
}

void BM_PeerRenderScene(benchmark::State& state) {
  int lights = int(state.range(0));
  int width = int(state.range(1)), height = int(state.range(2));
  auto window = bench::openOffscreenWindow(state, width, height);
  if (!window)
    return;
  std::string error;
  const GlApi& gl = window->gl();
  std::string label = window->description();
  Run run(registry(), RunOptions{.echoLog = false});
  Transform& eye = buildScene(run, lights);
  Renderer& renderer = installRenderer(run, std::move(window), {.contentDir = "", .fontFile = ""});
  if (!renderer.ready(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  renderer.setScreenSize(width, height);
  // The peer's warm-up: its first 60 frames are not timed.
  int frame = 0;
  for (; frame < 60; ++frame) {
    place(eye, frame);
    run.frame(1.0f / 60);
  }
  gl.Finish();
  double cpuBefore = processCpuSeconds();
  for (auto _ : state) {
    place(eye, frame++);
    run.frame(1.0f / 60);
    // Wait for the rasteriser, so the time is the picture's and not the queue's.
    gl.Finish();
  }
  state.counters["all_threads_cpu_ms"] =
      (processCpuSeconds() - cpuBefore) * 1e3 / double(state.iterations());
  if (const char* dir = std::getenv("QV_RENDER_PEER_SHOT")) {
    std::string path = std::string(dir) + "/peer_" + std::to_string(lights) + "_" +
                       std::to_string(width) + "x" + std::to_string(height) + ".png";
    if (!savePng(path, renderer.readPixels(), error))
      state.SkipWithError(error.c_str());
  }
  const RenderStats& s = renderer.stats();
  state.counters["draw_calls"] = s.drawCalls;
  state.counters["visible"] = s.visibleObjects;
  state.counters["lights"] = s.lights;
  state.SetLabel(label);
}

void sizesAndLights(benchmark::internal::Benchmark* b) {
  b->ArgNames({"lights", "w", "h"});
  for (auto [w, h] : {std::pair{1280, 720}, {640, 360}, {1920, 1080}}) {
    for (int lights : {4, 8, 16})
      b->Args({lights, w, h});
  }
}
BENCHMARK(BM_PeerRenderScene)
    ->Apply(sizesAndLights)
    ->Iterations(kPeriod)
    ->Unit(benchmark::kMillisecond);

}  // namespace
