/*
 * Shows a text panel of live run state and refreshes it about ten times a second. Toggling only
 * flips a flag; beginFrame compares it with the root reference and builds or removes the objects,
 * so a scene change while shown leads to a rebuild. render then smooths the frame time and
 * rewrites the label through describe, which keeps no state of its own.
 */
#include "app/debug_overlay.h"

#include <cmath>
#include <cstdio>

#include "common/names.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect.h"

namespace qv {

namespace {

constexpr const char* kRootName = "F3 调试信息";
// Often enough to follow, seldom enough to read.
constexpr double kRefreshSeconds = 0.1;

void appendLine(std::string& out, const char* format, auto... values) {
  // A longer line, such as a deep object path, is cut to 255 characters rather than overrunning
  // the buffer.
  char buf[256];
  std::snprintf(buf, sizeof buf, format, values...);
  out += buf;
  out += '\n';
}

}  // namespace

std::string DebugOverlay::describe(Run& run, float frameSeconds) {
  std::string out;
  if (const SceneManager* scenes = run.system<SceneManager>())
    appendLine(out, "scene %s (%d)", scenes->activeSceneName().c_str(), scenes->activeSceneIndex());
  if (GameObject* player = run.find(names::kPlayer)) {
    Vec3 p = player->transform().position();
    appendLine(out, "position %.2f %.2f %.2f", double(p.x), double(p.y), double(p.z));
  }
  Camera* camera = mainCamera(run);
  if (camera) {
    Vec3 f = camera->transform().forward();
    // Yaw is 0 along +z and 90 along +x; a view along -x gives -90, printed as 270. The clamp on
    // pitch matters because rounding can push f.y just past 1, where asin returns NaN.
    double yaw = std::atan2(double(f.x), double(f.z)) * 57.29578;
    // A positive pitch looks down; 0 - x keeps a level view from reading -0.0.
    double pitch = 0.0 - std::asin(std::clamp(double(f.y), -1.0, 1.0)) * 57.29578;
    appendLine(out, "facing yaw %.1f pitch %.1f", yaw < 0 ? yaw + 360 : yaw, pitch);
  }
  // A frame of 0.02 s prints as 20.0 ms and 50 fps; a zero frame time prints 0 fps instead of
  // dividing by zero.
  appendLine(out, "frame %.1f ms (%.0f fps)", double(frameSeconds) * 1000,
             frameSeconds > 0 ? 1.0 / double(frameSeconds) : 0.0);
  PhysicsWorld* physics = run.system<PhysicsWorld>();
  if (camera && physics) {
    const Transform& t = camera->transform();
    if (auto hit = physics->raycast(t.position(), t.forward()); hit && hit->gameObject)
      appendLine(out, "crosshair %s (%.2f m)", hit->gameObject->path().c_str(),
                 double(hit->distance));
    else
      appendLine(out, "crosshair nothing");
  }
  // Drops the newline that appendLine leaves after the last line.
  if (!out.empty())
    out.pop_back();
  return out;
}

void DebugOverlay::build(Run& run) {
  GameObject& root = run.createObject(kRootName);
  Canvas& canvas = root.addComponent<Canvas>();
  canvas.sortOrder = 30000;
  root.addComponent<Rect>();
  GameObject& label = run.createObject("文字", &root.transform());
  Rect& rect = label.addComponent<Rect>();
  // Pinned to the top left corner, whatever the screen's shape.
  rect.anchorMin = rect.anchorMax = rect.pivot = {0, 1};
  rect.size = {1100, 300};
  label.transform().setLocalPosition({24, canvas.referenceHeight - 24, 0});
  Text& text = label.addComponent<Text>();
  text.fontSize = 26;
  text.color = {1, 1, 0.6f, 1};
  root_ = &root;
  text_ = &text;
  // Starts at a full interval, so the next render fills the label at once.
  sinceRefresh_ = kRefreshSeconds;
}

void DebugOverlay::remove(Run& run) {
  if (root_)
    run.destroy(*root_);
  root_ = nullptr;
  text_ = nullptr;
}

void DebugOverlay::beginFrame(Run& run) {
  // A scene change takes the overlay's objects with it.
  if (shown_ && !root_)
    build(run);
  else if (!shown_ && root_)
    remove(run);
}

void DebugOverlay::render(Run& run) {
  // While hidden this returns before the smoothing, so the average keeps its old value until the
  // overlay is shown again.
  if (!text_)
    return;
  float dt = run.time().unscaledDeltaTime;
  // Zero means no sample yet, so the first frame time is taken whole. After that each frame moves
  // the average a tenth of the way: from 0.016, a frame of 0.026 gives 0.017.
  smoothedFrame_ = smoothedFrame_ == 0 ? dt : smoothedFrame_ + (dt - smoothedFrame_) * 0.1f;
  sinceRefresh_ += dt;
  if (sinceRefresh_ < kRefreshSeconds)
    return;
  // The surplus is dropped, not carried over, so refreshes are at least 0.1 s apart: frames of
  // 0.03 s refresh on every fourth one.
  sinceRefresh_ = 0;
  text_->text = describe(run, smoothedFrame_);
}

}  // namespace qv
