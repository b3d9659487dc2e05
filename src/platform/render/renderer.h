#pragma once

#include <memory>
#include <span>
#include <string>

#include "platform/core/live_list.h"
#include "platform/core/math.h"
#include "platform/core/render_settings.h"
#include "platform/core/system.h"
#include "platform/render/image.h"
#include "platform/render/render_quality.h"

namespace qv {

struct GlApi;
class GlWindow;
class Camera;
class Light;
class MeshRenderer;
class SkinnedMeshRenderer;
class ScenePass;
class EffectPass;
class ParticlePass;
class UiPass;

struct RenderOptions {
  // Where image textures (textures/...) and mesh files are read from.
  std::string contentDir = "content";
  // A TTF/TTC file for UI text; empty: ask fontconfig for a CJK face.
  std::string fontFile;
  // Lights that shade one frame: the nearest to the camera win.
  int maxLights = 16;
  // Lay down the depth of large near opaque objects first, so the lit shader
  // skips what they hide: a win where fragments are dear (software
  // rasterisers); a GPU that removes hidden surfaces itself may do without.
  bool depthPrepass = true;
};

// What the last frame cost, for benchmarks and tests.
struct RenderStats {
  int drawCalls = 0;
  // Pixels of the 3D picture, before it is stretched to the screen.
  int sceneWidth = 0;
  int sceneHeight = 0;
  int visibleObjects = 0;
  int lights = 0;
  int particles = 0;
};

// The GL renderer: each frame it draws the picture of the enabled camera with
// the highest depth, full-screen effects by weight, then the UI on top.
// Needs the GL context current on the calling thread for its whole life.
class Renderer : public System {
 public:
  Renderer(const GlApi& gl, RenderOptions options = {});
  // Owns the window too, so the context outlives every GL object.
  Renderer(std::unique_ptr<GlWindow> window, RenderOptions options = {});
  ~Renderer() override;

  // The window this renderer owns, or null.
  GlWindow* window() const { return window_.get(); }

  // False, with `error`, when a shader does not build on this driver.
  bool ready(std::string& error) const;

  void render(Run& run) override;
  void sceneActivated(Run& run, Scene& scene) override;
  void shutdown(Run& run) override;

  // The drawable's size in pixels; the window sets it on every resize.
  void setScreenSize(int width, int height);
  Vec2 screenSize() const { return {float(width_), float(height_)}; }
  // The pixels of the last frame, rows from the top; valid until the buffers swap.
  Image readPixels() const;
  const RenderStats& stats() const { return stats_; }
  const RenderSettings& settings() const { return settings_; }
  // From the next frame on.
  void setQuality(const RenderQuality& quality) { quality_ = quality; }
  const RenderQuality& quality() const { return quality_; }
  // The camera whose picture the last frame showed, or null.
  Camera* shownCamera() const { return shown_; }

  // Components join while live (onEnable) and leave on onDisable.
  void add(Camera& c);
  void remove(Camera& c);
  void add(MeshRenderer& r);
  void remove(MeshRenderer& r);
  void add(SkinnedMeshRenderer& r);
  void remove(SkinnedMeshRenderer& r);
  void add(Light& l);
  void remove(Light& l);

  // Picks up what went live before the renderer was installed.
  void enlistLiveComponents(Run& run);

  // The screen-space layer, for drawing over a finished frame.
  UiPass& overlay() { return *uiPass_; }
  EffectPass& effects() { return *effectPass_; }
  // The world's gamma (1 draws as authored) and calm flashes, for settings
  // code that must not see GL.
  void setBrightness(float gamma);
  void setReducedFlashing(bool on);

  std::span<MeshRenderer* const> meshRenderers() const { return meshRenderers_.items(); }
  std::span<Light* const> lights() const { return lights_.items(); }

 private:
  Camera* pickCamera() const;

  std::unique_ptr<GlWindow> window_;
  const GlApi& gl_;
  RenderOptions options_;
  std::string error_;
  int width_ = 1280;
  int height_ = 720;
  RenderSettings settings_;
  RenderQuality quality_;
  RenderStats stats_;
  Camera* shown_ = nullptr;
  LiveList<Camera> cameras_;
  LiveList<MeshRenderer> meshRenderers_;
  LiveList<SkinnedMeshRenderer> skinnedRenderers_;
  LiveList<Light> lights_;
  std::unique_ptr<ScenePass> scenePass_;
  std::unique_ptr<EffectPass> effectPass_;
  std::unique_ptr<ParticlePass> particlePass_;
  std::unique_ptr<UiPass> uiPass_;
};

// Adds a renderer to the run and enlists the components already live.
Renderer& installRenderer(Run& run, const GlApi& gl, RenderOptions options = {});
Renderer& installRenderer(Run& run, std::unique_ptr<GlWindow> window, RenderOptions options = {});

}  // namespace qv
