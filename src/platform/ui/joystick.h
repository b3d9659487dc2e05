#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace qv {

class InputSystem;
struct PointerEvent;

// "Joystick": a floating on-screen stick. A finger that lands on its area
// (its Rect, or the left half of the screen when it has no size) becomes the
// stick's centre; its offset over handleRange gives the axes, limited to the
// unit circle. Without a finger the keys, the game controller or the
// input script drive it. Deflections shorter than deadZone read as zero.
// The player's touch layout (InputSystem::layout) overrides the dead zone,
// scales the stick, fades it, fixes its centre where it is drawn, and for a
// left-handed player mirrors it onto the right half.
class Joystick : public Component {
  QV_TYPE(Joystick)
 public:
  float handleRange = 100;  // local units: reference pixels under a canvas
  float deadZone = 0.1f;    // share of handleRange
  // Drawn at the finger's landing point and at the stick's tip; optional.
  Ref<Transform> background;
  Ref<Transform> handle;

  // Each in [-1, 1]; zero while the joystick is not live.
  float horizontal() const { return input().x; }
  float vertical() const { return input().y; }
  Vec2 input() const;

  // True when a finger landing at `position` belongs to this stick.
  bool covers(Vec2 position, Vec2 screen) const;
  bool held() const { return held_; }

  void onEnable() override;
  void update() override;
  void onDisable() override;
  void onPointerDown(const PointerEvent& e) override;
  void onPointerUp(const PointerEvent& e) override;
  // The holding finger moved.
  void drag(Vec2 position);

 private:
  Vec2 shaped(Vec2 raw) const;
  float effectiveDeadZone() const;
  void followLayout();
  void mirror();
  float screenRange() const;
  void release();

  InputSystem* source_ = nullptr;
  bool held_ = false;
  Vec2 centre_;
  Vec2 touchInput_;
  // What the layout was last applied from, and the authored look it scales.
  std::uint32_t layoutSeen_ = 0;
  bool layoutApplied_ = false;
  bool mirrored_ = false;
  float size_ = 1;
  Vec3 backgroundRest_;  // local, where a fixed stick is centred
  Vec3 backgroundScale_ = Vec3::one();
  Vec3 handleScale_ = Vec3::one();
  float backgroundAlpha_ = 1;
  float handleAlpha_ = 1;
};

}  // namespace qv
