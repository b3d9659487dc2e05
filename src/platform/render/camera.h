#pragma once

#include "platform/core/component.h"
#include "platform/core/live_list.h"
#include "platform/core/math.h"
#include "platform/render/matrix.h"

namespace qv {

class Run;

// A view into the world. The picture shown is that of the enabled camera with
// the highest depth; game code asks for the main camera instead.
class Camera : public Component {
  QV_TYPE(Camera)
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.1f;
  float farClipPlane = 200;
  float depth = 0;
  Color clearColor{0, 0, 0, 1};

  // (x, y) in pixels from the lower left of a screen of `screenSize`, z the
  // distance along the camera's forward (negative behind it). A point not in
  // front of the camera lies off the screen, beyond its lower-left corner.
  Vec3 worldToScreenPoint(Vec3 world, Vec2 screenSize) const;
  Mat4 viewMatrix() const;
  Mat4 projectionMatrix(float aspect) const;

  void onEnable() override;
  void onDisable() override;

 private:
  template <class>
  friend class LiveList;
  LiveSlot liveSlot_;
};

// The first enabled camera on an active object tagged "MainCamera", or null.
Camera* mainCamera(Run& run);

}  // namespace qv
