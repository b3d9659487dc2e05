/*
 * Owns the drawing passes and runs them in order each frame: scene, particles, full-screen
 * effects, then UI. Live components sit in lists of pointers that add and remove keep current;
 * render picks one camera and hands the other lists to the scene pass. A shader failure found at
 * construction stays in error_ and makes render stop once its stats are reset. installRenderer
 * enlists what is already live and replays the scene's activation, as both came before the
 * renderer existed.
 */
#include "platform/render/renderer.h"

#include <algorithm>

#include "platform/core/run.h"
#include "platform/render/camera.h"
#include "platform/render/detail/effect_pass.h"
#include "platform/render/detail/gl_api.h"
#include "platform/render/detail/gl_window.h"
#include "platform/render/detail/particle_pass.h"
#include "platform/render/detail/scene_pass.h"
#include "platform/render/detail/ui_pass.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/skinned_mesh_renderer.h"

namespace qv {

namespace {

// Walks the tree depth first. Activity is asked of each component rather than of the object, so
// the walk also goes down through inactive objects.
template <class T>
void enlistTree(Renderer& r, GameObject& o) {
  for (const auto& c : o.components()) {
    if (auto* t = dynamic_cast<T*>(c.get()); t && t->isActiveAndEnabled())
      r.add(*t);
  }
  for (std::size_t i = 0; i < o.transform().childCount(); ++i)
    enlistTree<T>(r, o.transform().child(i)->gameObject());
}

}  // namespace

Renderer::Renderer(const GlApi& gl, RenderOptions options) : gl_(gl), options_(std::move(options)) {
  scenePass_ = std::make_unique<ScenePass>(gl, options_);
  effectPass_ = std::make_unique<EffectPass>(gl);
  particlePass_ = std::make_unique<ParticlePass>(gl);
  uiPass_ = std::make_unique<UiPass>(gl, options_);
  // Each ready call overwrites e and || stops at the first failure, so e ends up holding that
  // pass's message.
  std::string e;
  if (!scenePass_->ready(e) || !effectPass_->ready(e) || !particlePass_->ready(e) ||
      !uiPass_->ready(e))
    error_ = e;
}

Renderer::Renderer(std::unique_ptr<GlWindow> window, RenderOptions options)
    : Renderer(window->gl(), std::move(options)) {
  // Moved only now, because the delegated constructor still needed the window's GL functions.
  window_ = std::move(window);
}

Renderer::~Renderer() {
  // GL objects go while the context lives; the window goes last.
  scenePass_.reset();
  effectPass_.reset();
  particlePass_.reset();
  uiPass_.reset();
}

bool Renderer::ready(std::string& error) const {
  error = error_;
  return error_.empty();
}

void Renderer::add(Camera& c) {
  cameras_.add(c);
}
// A camera that leaves must also leave shown_, or shownCamera would hand out a stale pointer.
void Renderer::remove(Camera& c) {
  cameras_.remove(c);
  if (shown_ == &c)
    shown_ = nullptr;
}
void Renderer::add(MeshRenderer& r) {
  meshRenderers_.add(r);
}
void Renderer::remove(MeshRenderer& r) {
  meshRenderers_.remove(r);
}
void Renderer::add(SkinnedMeshRenderer& r) {
  skinnedRenderers_.add(r);
}
void Renderer::remove(SkinnedMeshRenderer& r) {
  skinnedRenderers_.remove(r);
}
void Renderer::add(Light& l) {
  lights_.add(l);
}
void Renderer::remove(Light& l) {
  lights_.remove(l);
}

void Renderer::enlistLiveComponents(Run& run) {
  for (const auto& root : run.activeScene().roots()) {
    enlistTree<Camera>(*this, *root);
    enlistTree<MeshRenderer>(*this, *root);
    enlistTree<SkinnedMeshRenderer>(*this, *root);
    enlistTree<Light>(*this, *root);
  }
}

// The settings are copied, so later edits to the scene's own do not show until it is activated
// again.
void Renderer::sceneActivated(Run& run, Scene& scene) {
  settings_ = scene.renderSettings;
  uiPass_->sceneActivated(run);
}

void Renderer::shutdown(Run&) {
  cameras_.clear();
  meshRenderers_.clear();
  skinnedRenderers_.clear();
  lights_.clear();
  shown_ = nullptr;
}

// At least one pixel each way, since render divides the width by the height.
void Renderer::setScreenSize(int width, int height) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
}

// The strict comparison lets the first camera in the list win a tie; an empty list gives null.
Camera* Renderer::pickCamera() const {
  Camera* best = nullptr;
  for (Camera* c : cameras_.items()) {
    if (!best || c->depth > best->depth)
      best = c;
  }
  return best;
}

void Renderer::render(Run& run) {
  stats_ = {};
  if (!error_.empty())
    return;
  shown_ = pickCamera();
  gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
  // A fresh copy each frame, so the fog scale never builds up in settings_.
  RenderSettings look = quality_.applied(settings_);
  // Under linear fog what lies wholly past its end is drawn in the fog's
  // colour alone, so where the camera clears to that colour leaving it out
  // changes no pixel, at any quality.
  bool clearsToFog =
      shown_ && look.fog && look.fogDensity <= 0 && shown_->clearColor.r == look.fogColor.r &&
      shown_->clearColor.g == look.fogColor.g && shown_->clearColor.b == look.fogColor.b;
  // Linear fog ending at 30 gives 30; a scene without fog gives 0, which switches the culling off.
  float fogCull = quality_.fogCulling || clearsToFog ? fogOpaqueDistance(look) : 0;
  float scale = std::clamp(quality_.resolutionScale, 0.25f, 1.0f);
  bool scaled = scale < 0.999f;
  // At 0.5 a 1280 x 720 screen gets a 640 x 360 picture.
  int sceneWidth = scaled ? std::max(1, int(float(width_) * scale + 0.5f)) : width_;
  int sceneHeight = scaled ? std::max(1, int(float(height_) * scale + 0.5f)) : height_;
  // Effects read the picture back, so it goes to their target first; a
  // scaled picture goes there too, to be stretched over the screen.
  bool offscreen = shown_ && effectPass_->begin(run, sceneWidth, sceneHeight, scaled);
  // Without the offscreen target the scene lands on the screen itself, so a requested scale is
  // dropped.
  if (!offscreen)
    sceneWidth = width_, sceneHeight = height_;
  gl_.Viewport(0, 0, sceneWidth, sceneHeight);
  // Clearing depth obeys the depth mask, so it must be on first.
  gl_.DepthMask(GL_TRUE);
  Color clear = shown_ ? shown_->clearColor : Color{0, 0, 0, 1};
  if (fogCull > 0)
    clear = look.fogColor;
  gl_.ClearColor(clear.r, clear.g, clear.b, 1);
  gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (shown_) {
    // Taken from the screen, not the scaled picture, whose rounded size could differ slightly in
    // shape.
    float aspect = float(width_) / float(height_);
    ScenePass::Limits limits{.maxLights = std::min(options_.maxLights, quality_.maxLights),
                             .cullBeyond = fogCull};
    scenePass_->draw(run, *shown_, meshRenderers_.items(), lights_.items(), look, aspect, limits,
                     stats_, skinnedRenderers_.items());
    // Needs the matrix that the scene pass has just computed, and its depth to hide particles
    // behind objects.
    particlePass_->draw(run, *shown_, scenePass_->viewProjection(), stats_);
  }
  stats_.sceneWidth = sceneWidth;
  stats_.sceneHeight = sceneHeight;
  if (offscreen)
    effectPass_->finish(run, width_, height_, stats_);
  gl_.Viewport(0, 0, width_, height_);
  gl_.Disable(GL_DEPTH_TEST);
  gl_.Disable(GL_CULL_FACE);
  uiPass_->draw(run, width_, height_, stats_);
}

Image Renderer::readPixels() const {
  Image image;
  image.width = width_;
  image.height = height_;
  image.rgba.resize(std::size_t(width_) * height_ * 4);
  gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl_.PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl_.ReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  // GL returns the bottom row first.
  image.flipRows();
  // Blending leaves arbitrary alpha in the framebuffer, so the image is made opaque.
  for (std::size_t i = 3; i < image.rgba.size(); i += 4)
    image.rgba[i] = 255;
  return image;
}

Renderer& installRenderer(Run& run, std::unique_ptr<GlWindow> window, RenderOptions options) {
  Renderer& r = run.addSystem(std::make_unique<Renderer>(std::move(window), std::move(options)));
  r.enlistLiveComponents(run);
  r.sceneActivated(run, run.activeScene());
  return r;
}

Renderer& installRenderer(Run& run, const GlApi& gl, RenderOptions options) {
  Renderer& r = run.addSystem(std::make_unique<Renderer>(gl, std::move(options)));
  r.enlistLiveComponents(run);
  r.sceneActivated(run, run.activeScene());
  return r;
}

void Renderer::setBrightness(float gamma) {
  effectPass_->setBrightness(gamma);
}

void Renderer::setReducedFlashing(bool on) {
  effectPass_->setReducedFlashing(on);
}

}  // namespace qv
