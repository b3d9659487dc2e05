#include "platform/render/camera.h"

#include <algorithm>

#include "platform/core/run.h"
#include "platform/render/renderer.h"

namespace qv {

QV_DEFINE_TYPE(Camera, "Camera", Component)

void Camera::reflect(TypeBuilder<Camera>& type) {
  type.field("fieldOfView", &Camera::fieldOfView)
      .field("nearClipPlane", &Camera::nearClipPlane)
      .field("farClipPlane", &Camera::farClipPlane)
      .field("depth", &Camera::depth)
      .field("clearColor", &Camera::clearColor);
}

Vec3 Camera::worldToScreenPoint(Vec3 world, Vec2 screen) const {
  const Transform& t = transform();
  Vec3 local = t.rotation().normalized().inverse() * (world - t.position());
  float focal = 1.0f / std::tan(fieldOfView * kDegToRad * 0.5f);
  float aspect = screen.y > 0 ? screen.x / screen.y : 1.0f;
  // A point on or behind the camera plane has no place on the screen: the
  // division would mirror it into view. It is put a screen's size beyond the
  // bottom-left corner, with its true depth, so no one draws or clicks it.
  if (!(local.z > 0))
    return {-screen.x, -screen.y, local.z};
  float z = std::max(local.z, 1e-6f);
  float ndcX = local.x * focal / aspect / z;
  float ndcY = local.y * focal / z;
  return {(ndcX + 1) * 0.5f * screen.x, (ndcY + 1) * 0.5f * screen.y, local.z};
}

Mat4 Camera::viewMatrix() const {
  return Mat4::view(transform().position(), transform().rotation());
}

Mat4 Camera::projectionMatrix(float aspect) const {
  return Mat4::perspective(fieldOfView, aspect, nearClipPlane, farClipPlane);
}

void Camera::onEnable() {
  if (auto* r = run().system<Renderer>())
    r->add(*this);
}

void Camera::onDisable() {
  if (auto* r = run().system<Renderer>())
    r->remove(*this);
}

// Disabled or inactive cameras are passed over, so a later tagged object can supply the result.
Camera* mainCamera(Run& run) {
  auto usable = [](GameObject* o) -> Camera* {
    Camera* c = o ? o->getComponent<Camera>() : nullptr;
    return c && c->isActiveAndEnabled() ? c : nullptr;
  };
  // Nearly always the first tagged object holds it; the full list is the rare case.
  GameObject* first = run.findWithTag("MainCamera");
  if (!first)
    return nullptr;
  if (Camera* c = usable(first))
    return c;
  for (GameObject* o : run.findAllWithTag("MainCamera")) {
    if (Camera* c = usable(o))
      return c;
  }
  return nullptr;
}

}  // namespace qv
