#include "common/screen.h"

#include "platform/input/input_system.h"
#include "platform/render/camera.h"

namespace common {

Placement placeOnScreen(qv::Run& run, qv::Transform& marker, qv::Vec3 world) {
  qv::Camera* camera = qv::mainCamera(run);
  if (!camera)
    return Placement::NoCamera;
  qv::InputSystem* input = run.system<qv::InputSystem>();
  qv::Vec2 screen = input ? input->screenSize() : qv::Vec2{1920, 1080};
  qv::Vec3 at = camera->worldToScreenPoint(world, screen);
  marker.setPosition(at);
  return at.z > 0 ? Placement::Shown : Placement::Behind;
}

void openDeathScreen(qv::GameObject& screen, std::string_view by) {
  if (screen.activeSelf())
    return;
  screen.setActive(true);
  if (qv::Run* run = screen.run())
    run->trace().emit("death", {{"by", by}, {"object", screen.path()}});
}

}  // namespace common
