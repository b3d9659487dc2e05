#include "platform/ui/joystick.h"

#include "platform/core/run.h"
#include "platform/input/input_system.h"
#include "platform/ui/pointer_event.h"
#include "platform/ui/rect.h"

namespace qv {

QV_DEFINE_TYPE(Joystick, "Joystick", Component)

void Joystick::reflect(TypeBuilder<Joystick>& type) {
  type.field("handleRange", &Joystick::handleRange)
      .field("deadZone", &Joystick::deadZone)
      .field("background", &Joystick::background)
      .field("handle", &Joystick::handle);
}

void Joystick::onEnable() {
  source_ = run().system<InputSystem>();
}

void Joystick::onDisable() {
  release();
  source_ = nullptr;
}

Vec2 Joystick::shaped(Vec2 raw) const {
  float length = raw.length();
  if (length > 1) {
    raw = raw / length;
    length = 1;
  }
  return length < deadZone ? Vec2{} : raw;
}

Vec2 Joystick::input() const {
  if (!isActiveAndEnabled())
    return {};
  if (held_)
    return touchInput_;
  return source_ ? shaped(source_->stick()) : Vec2{};
}

bool Joystick::covers(Vec2 position, Vec2 screen) const {
  const Rect* r = getComponent<Rect>();
  if (r && r->size.x > 0 && r->size.y > 0)
    return r->screenRect().contains(position);
  return position.x < 0.5f * screen.x;
}

void Joystick::onPointerDown(const PointerEvent& e) {
  held_ = true;
  centre_ = e.position;
  touchInput_ = {};
  if (background)
    background->setPosition({centre_.x, centre_.y, 0});
  if (handle)
    handle->setPosition({centre_.x, centre_.y, 0});
}

// Fingers move in screen pixels, so the range is measured there too.
float Joystick::screenRange() const {
  return handleRange * transform().lossyScale().x;
}

void Joystick::drag(Vec2 position) {
  float range = screenRange();
  if (!held_ || range <= 0)
    return;
  Vec2 raw = (position - centre_) / range;
  float length = raw.length();
  Vec2 tip = length > 1 ? raw / length : raw;
  touchInput_ = shaped(raw);
  if (handle) {
    Vec2 at = centre_ + tip * range;
    handle->setPosition({at.x, at.y, 0});
  }
}

void Joystick::onPointerUp(const PointerEvent&) {
  release();
}

void Joystick::release() {
  held_ = false;
  touchInput_ = {};
  if (handle && background)
    handle->setPosition(background->position());
}

}  // namespace qv
