/*
 * Draws one mesh with one material, off screen, into a square picture with a transparent
 * background. open() makes a hidden window, loads the shared content and builds a small scene of a
 * camera, lights and one item. render() reuses that scene for each shot, changing the item's mesh,
 * material and pose and moving the camera and lights around it. It draws the shot twice at a
 * larger size and works out colour and coverage from the pair. render() needs the parts that
 * open() hands over as its last act.
 */
#include "icon_studio.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/game_registry.h"
#include "platform/core/content_files.h"
#include "platform/core/run.h"
#include "platform/render/camera.h"
#include "platform/render/detail/gl_window.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer.h"
#include "platform/scene/content_library.h"

namespace icons {

namespace {

// Drawn this many times larger, then averaged down: the renderer draws
// without multisampling.
constexpr int kSupersample = 4;
// In degrees. render() derives the camera's distance from it, so a new value changes the
// perspective but hardly the item's size in the picture.
constexpr float kFieldOfView = 24;

struct Bounds {
  qv::Vec3 low, high;
  qv::Vec3 centre() const { return (low + high) * 0.5f; }
  // Half the box's diagonal, so the sphere holds the whole box at any turn: a box of 2 x 2 x 1 has
  // a diagonal of 3 and a radius of 1.5.
  float radius() const { return (high - low).magnitude() * 0.5f; }
};

Bounds boundsOf(const qv::MeshData& m) {
  // Starts inside out, so the first vertex sets both corners.
  Bounds b{qv::Vec3::one() * 1e9f, qv::Vec3::one() * -1e9f};
  for (const qv::Vertex& v : m.vertices) {
    b.low = {std::min(b.low.x, v.position.x), std::min(b.low.y, v.position.y),
             std::min(b.low.z, v.position.z)};
    b.high = {std::max(b.high.x, v.position.x), std::max(b.high.y, v.position.y),
              std::max(b.high.z, v.position.z)};
  }
  return b;
}

// A light placed relative to the view, so every item is lit the same way
// whatever angle it is seen from.
struct StudioLight {
  qv::Vec3 offset;  // right, up, towards the camera
  float intensity;
  qv::Color color;
};

// Parts::lights has room for three; a further light needs a larger array there.
const StudioLight kLights[] = {
    {{-1.6f, 2.2f, 2.6f}, 2.4f, {1, 0.96f, 0.88f, 1}},  // key, above left
    {{2.4f, 0.4f, 1.8f}, 1.0f, {0.8f, 0.86f, 1, 1}},    // fill, right
    {{0.4f, 1.8f, -2.8f}, 1.6f, {1, 1, 1, 1}},          // rim, behind
};

}  // namespace

// The raw pointers lead to things made in or installed on the run, so they hold only as long as it
// does.
struct IconStudio::Parts {
  std::filesystem::path content;
  int size = 0;
  std::unique_ptr<qv::Run> run;
  qv::Renderer* renderer = nullptr;
  qv::Camera* camera = nullptr;
  qv::GameObject* item = nullptr;
  qv::GameObject* lights[3] = {};
};

// Returns null on failure and gives the reason in error. An SDL driver already set in the
// environment is kept, as setenv is told not to overwrite.
std::unique_ptr<IconStudio> IconStudio::open(const std::filesystem::path& content, int size,
                                             std::string& error) {
  // No display is needed: SDL's offscreen driver draws into an EGL pbuffer.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  // The window has the enlarged size: an icon of 128 is drawn at 512 x 512.
  const int pixels = size * kSupersample;
  auto window = qv::GlWindow::open(
      {.width = pixels, .height = pixels, .hidden = true, .vsync = false}, error);
  if (!window)
    return nullptr;
  std::unique_ptr<IconStudio> studio(new IconStudio);
  auto p = std::make_unique<Parts>();
  p->content = content;
  p->size = size;
  p->run = std::make_unique<qv::Run>(qv::gameRegistry(), qv::RunOptions{.echoLog = false});

  qv::ContentLibrary library;
  qv::ContentErrors errors;
  // loadShared runs only if the folder opened. Either may fail without listing an error, which the
  // general text below covers.
  if (!library.open(content, errors) ||
      !library.loadShared(qv::gameRegistry(), p->run->assets(), errors)) {
    error = errors.empty() ? "the content does not load" : errors.front().text();
    return nullptr;
  }
  qv::RenderSettings& look = p->run->activeScene().renderSettings;
  look.ambient = {0.32f, 0.3f, 0.28f, 1};
  look.fog = false;

  qv::GameObject& eye = p->run->createObject("camera");
  p->camera = &eye.addComponent<qv::Camera>();
  p->camera->fieldOfView = kFieldOfView;
  p->camera->nearClipPlane = 0.05f;
  p->camera->farClipPlane = 50;
  for (std::size_t i = 0; i < std::size(kLights); ++i) {
    p->lights[i] = &p->run->createObject("light");
    auto& l = p->lights[i]->addComponent<qv::Light>();
    l.intensity = kLights[i].intensity;
    l.color = kLights[i].color;
    // Reaches past the item: the farthest light stands about 3.8 from the origin and the item has
    // a radius of 1.
    l.range = 9;
  }
  p->item = &p->run->createObject("item");
  p->item->addComponent<qv::MeshRenderer>();

  p->renderer =
      &qv::installRenderer(*p->run, std::move(window),
                           qv::RenderOptions{.contentDir = content.string(), .fontFile = ""});
  if (!p->renderer->ready(error))
    return nullptr;
  p->renderer->setScreenSize(pixels, pixels);
  studio->parts_ = std::move(p);
  return studio;
}

// When open() gives up late, the studio is destroyed before it has its parts, hence the check.
IconStudio::~IconStudio() {
  // The renderer's GL objects go with the run, before its window.
  if (parts_)
    parts_->run.reset();
}

// Each failure returns before out is touched, so the caller's picture is then unchanged.
bool IconStudio::render(const IconShot& shot, qv::Image& out, std::string& error) {
  Parts& p = *parts_;
  const auto* mesh = p.run->assets().find<qv::Mesh>(shot.mesh);
  auto* material = p.run->assets().find<qv::Material>(shot.material);
  if (!mesh || !material) {
    error = !mesh ? "no mesh asset " + shot.mesh : "no material " + shot.material;
    return false;
  }
  std::string text;
  qv::MeshData data;
  // The file is parsed here to measure the mesh; the renderer component gets only the asset's
  // name.
  if (!qv::readContentFile(p.content, mesh->file, text, &error) || !qv::parseObj(text, data, error))
    return false;

  // The item scaled to a unit sphere about the origin, turned as asked.
  Bounds b = boundsOf(data);
  // The floor keeps a mesh whose vertices all coincide, with radius 0, from dividing by zero.
  float scale = 1 / std::max(b.radius(), 1e-4f);
  qv::Quat turn = qv::Quat::euler(0, shot.roll, 0);
  qv::Transform& item = p.item->transform();
  item.setLocalScale(qv::Vec3::one() * scale);
  item.setRotation(turn);
  // Cancels the scaled and turned centre so that it lands on the origin. With centre (2, 0, 0),
  // radius 4 and no turn, the scale is 0.25 and the position (-0.5, 0, 0).
  item.setPosition(turn * (b.centre() * -scale));
  auto* renderer = p.item->getComponent<qv::MeshRenderer>();
  renderer->mesh = shot.mesh;
  renderer->material = material;

  qv::Quat view = qv::Quat::euler(shot.pitch, shot.yaw, 0);
  qv::Vec3 forward = view * qv::Vec3::forward();
  // Sine, not tangent, because the edge of the view must touch the unit sphere's side rather than
  // cut its middle. The 1.04 leaves a small margin: 1.04 / sin 12° is about 5, well between the
  // clip planes.
  float distance = 1.04f / std::sin(kFieldOfView * 0.5f * qv::kDegToRad);
  qv::Transform& eye = p.camera->transform();
  eye.setRotation(view);
  eye.setPosition(forward * -distance);
  for (std::size_t i = 0; i < std::size(kLights); ++i) {
    qv::Vec3 o = kLights[i].offset;
    // Offsets count z towards the camera while the view's forward is +z, so the sign is turned.
    p.lights[i]->transform().setPosition(view * qv::Vec3{o.x, o.y, -o.z});
  }

  // Drawn on black and on white: what changes with the background is
  // background, which gives each pixel's coverage.
  qv::Image shots[2];
  for (int i = 0; i < 2; ++i) {
    float c = float(i);
    p.camera->clearColor = {c, c, c, 1};
    p.renderer->render(*p.run);
    shots[i] = p.renderer->readPixels();
  }
  const int n = p.size;
  out.width = out.height = n;
  // Pixels the item does not touch are skipped below and keep these zeros, fully transparent.
  out.rgba.assign(std::size_t(n) * n * 4, 0);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      float sum[3] = {0, 0, 0}, coverage = 0;
      for (int sy = 0; sy < kSupersample; ++sy) {
        for (int sx = 0; sx < kSupersample; ++sx) {
          int px = x * kSupersample + sx, py = y * kSupersample + sy;
          qv::Color onBlack = shots[0].pixel(px, py), onWhite = shots[1].pixel(px, py);
          // An opaque sample is the same in both shots, giving 1; bare background differs by 1,
          // giving 0. A half-covering 0.4 grey reads 0.2 on black and 0.7 on white, giving 0.5.
          float a =
              1 - ((onWhite.r - onBlack.r) + (onWhite.g - onBlack.g) + (onWhite.b - onBlack.b)) / 3;
          a = std::clamp(a, 0.0f, 1.0f);
          // On black the colour is already weighted by coverage.
          sum[0] += onBlack.r, sum[1] += onBlack.g, sum[2] += onBlack.b;
          coverage += a;
        }
      }
      std::size_t i = (std::size_t(y) * n + x) * 4;
      // Also keeps the division below from a zero divisor.
      if (coverage <= 0)
        continue;
      // Dividing by coverage, not by the number of samples, keeps edges from darkening. If 4 of 16
      // samples are covered by a red of 0.8, the sum is 3.2 and the red 3.2 / 4 = 0.8, stored as
      // 204; the alpha is 4 / 16, stored as 64.
      for (int c = 0; c < 3; ++c)
        out.rgba[i + c] =
            std::uint8_t(std::lround(std::clamp(sum[c] / coverage, 0.0f, 1.0f) * 255));
      out.rgba[i + 3] =
          std::uint8_t(std::lround(coverage / float(kSupersample * kSupersample) * 255));
    }
  }
  return true;
}

}  // namespace icons
