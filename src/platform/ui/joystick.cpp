/*
 * Turns a finger's offset from a centre, or the input system's stick while no finger holds it,
 * into a pair of axes. A press picks the centre, drag stores the axes and moves the handle, and
 * release zeroes them. The player's layout is reapplied on enable and update through followLayout,
 * which remembers the authored look the first time and scales from that. The input system is held
 * only between onEnable and onDisable, so the queries test for null.
 */
#include "platform/ui/joystick.h"

#include "platform/core/run.h"
#include "platform/input/input_system.h"
#include "platform/ui/pointer_event.h"
#include "platform/ui/rect.h"
#include "platform/ui/ui_image.h"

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
  followLayout();
}

void Joystick::update() {
  followLayout();
}

namespace {

// Gives a pointer into the image's own colour, so the caller can read or write the alpha in place;
// null when the transform or its image is absent.
float* alphaOf(Transform* t) {
  UiImage* image = t ? t->gameObject().getComponent<UiImage>() : nullptr;
  return image ? &image->color.a : nullptr;
}

}  // namespace

// Only when the layout changed: a steady frame costs one compare.
void Joystick::followLayout() {
  if (!source_ || (layoutApplied_ && layoutSeen_ == source_->layoutGeneration()))
    return;
  // Captured once and kept across disabling, so each layout scales the authored values: sizes 1.5
  // and then 2 give twice the authored scale, not three times.
  if (!layoutApplied_) {
    if (background) {
      backgroundRest_ = background->localPosition();
      backgroundScale_ = background->localScale();
    }
    if (handle)
      handleScale_ = handle->localScale();
    if (float* a = alphaOf(background.get()))
      backgroundAlpha_ = *a;
    if (float* a = alphaOf(handle.get()))
      handleAlpha_ = *a;
  }
  layoutApplied_ = true;
  layoutSeen_ = source_->layoutGeneration();
  const TouchLayout& layout = source_->layout();
  // mirror() flips between two states, so it runs only when the wanted side differs from the
  // current one.
  if (layout.leftHanded != mirrored_)
    mirror();
  size_ = layout.stickSize;
  if (background)
    background->setLocalScale(backgroundScale_ * size_);
  if (handle)
    handle->setLocalScale(handleScale_ * size_);
  if (float* a = alphaOf(background.get()))
    *a = backgroundAlpha_ * layout.stickOpacity;
  if (float* a = alphaOf(handle.get()))
    *a = handleAlpha_ * layout.stickOpacity;
  // A layout change ends a hold in progress, since centre and range may no longer fit.
  release();
}

void Joystick::mirror() {
  mirrored_ = !mirrored_;
  mirrorAcross(transform(), float(source_->screenWidth()));
}

// A negative layout value means no override; zero is an override that turns the dead zone off.
float Joystick::effectiveDeadZone() const {
  float own = source_ ? source_->layout().stickDeadZone : -1;
  return own < 0 ? deadZone : own;
}

void Joystick::onDisable() {
  release();
  source_ = nullptr;
}

// Limits first, then tests: (3, 4) becomes (0.6, 0.8). Lengths past the dead zone are not
// rescaled, so 0.25 with a zone of 0.2 stays 0.25.
Vec2 Joystick::shaped(Vec2 raw) const {
  float length = raw.length();
  if (length > 1) {
    raw = raw / length;
    length = 1;
  }
  return length < effectiveDeadZone() ? Vec2{} : raw;
}

// A held finger wins even while it rests in the dead zone; the other devices do not show through.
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
  if (source_)
    return !source_->inLookHalf(position);
  return position.x < 0.5f * screen.x;
}

void Joystick::onPointerDown(const PointerEvent& e) {
  held_ = true;
  touchInput_ = {};
  const bool fixed = source_ && source_->layout().stickFixed;
  if (fixed) {
    if (background)
      background->setLocalPosition(backgroundRest_);
    // Read after the background is back at rest, otherwise the centre would be a floating stick's
    // last landing point.
    Vec3 rest = background ? background->position() : transform().position();
    centre_ = {rest.x, rest.y};
  } else {
    centre_ = e.position;
  }
  if (background && !fixed)
    background->setPosition({centre_.x, centre_.y, 0});
  if (handle)
    handle->setPosition({centre_.x, centre_.y, 0});
}

// Fingers move in screen pixels, so the range is measured there too.
float Joystick::screenRange() const {
  // size_ is multiplied in because the layout scales the background and handle, not this
  // transform: 100 * 1.5 * 2 gives 300 pixels.
  return handleRange * size_ * transform().lossyScale().x;
}

void Joystick::drag(Vec2 position) {
  float range = screenRange();
  if (!held_ || range <= 0)
    return;
  Vec2 raw = (position - centre_) / range;
  float length = raw.length();
  // The tip ignores the dead zone, so the handle follows small movements whose axes still read
  // zero.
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
