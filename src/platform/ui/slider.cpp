/*
 * Keeps a value within its limits, shows it as the width of a fill bar and reports changes to the
 * bound actions. Fingers arrive through onPointerDown and drag, which turn a pixel position into a
 * value for setValue. Loading goes through awake instead, which limits and draws without calling
 * the actions.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/run.h"
#include "platform/ui/action_binding.h"
#include "platform/ui/pointer_event.h"

namespace qv {

QV_DEFINE_TYPE(Slider, "Slider", Component)

void Slider::reflect(TypeBuilder<Slider>& type) {
  type.field("minValue", &Slider::minValue)
      .field("maxValue", &Slider::maxValue)
      .field("value", &Slider::value_)
      .field("wholeNumbers", &Slider::wholeNumbers)
      .field("interactable", &Slider::interactable)
      .field("fillRect", &Slider::fillRect)
      .field("onValueChangedTargets", &Slider::onValueChangedTargets)
      .field("onValueChangedComponents", &Slider::onValueChangedComponents)
      .field("onValueChangedActions", &Slider::onValueChangedActions);
}

// The bounds are ordered because clamp needs the lower one first. NaN would pass through clamp, so
// it becomes the lower bound.
float Slider::limited(float value) const {
  float lo = std::min(minValue, maxValue);
  float hi = std::max(minValue, maxValue);
  if (std::isnan(value))
    value = lo;
  if (wholeNumbers)
    value = std::round(value);
  return std::clamp(value, lo, hi);
}

// The signed span also serves a reversed range: from 10 to 0, a value of 7 gives -3 / -10 = 0.3.
// Equal ends give 0.
float Slider::normalizedValue() const {
  float span = maxValue - minValue;
  return span != 0 ? std::clamp((value_ - minValue) / span, 0.0f, 1.0f) : 0.0f;
}

void Slider::setValue(float value) {
  float next = limited(value);
  // Compared after limiting, so pushing past an end already reached calls no action.
  if (next == value_)
    return;
  // Stored and drawn before the actions run, so a handler that reads value() gets the new one.
  value_ = next;
  updateFill();
  if (Run* r = runIfAttached()) {
    invokeBindings(*r, onValueChangedTargets, onValueChangedComponents, onValueChangedActions,
                   gameObject().path());
  }
}

// A value authored out of range is brought in quietly: loading is not a change.
void Slider::awake() {
  value_ = limited(value_);
  updateFill();
}

void Slider::updateFill() {
  Rect* fill = fillRect.get();
  Transform* area = fill ? fill->transform().parent() : nullptr;
  Rect* areaRect = area ? area->gameObject().getComponent<Rect>() : nullptr;
  if (!areaRect)
    return;
  // A left pivot lets the bar grow rightward: in a centred parent 200 wide, a share of 0.25 gives
  // width 50 at x -100.
  fill->pivot.x = 0;
  fill->size.x = areaRect->size.x * normalizedValue();
  Vec3 p = fill->transform().localPosition();
  p.x = -areaRect->pivot.x * areaRect->size.x;
  fill->transform().setLocalPosition(p);
}

void Slider::onPointerDown(const PointerEvent& e) {
  drag(e.position);
}

void Slider::drag(Vec2 position) {
  if (!interactable)
    return;
  Rect* r = getComponent<Rect>();
  if (!r)
    return;
  ScreenRect area = r->screenRect();
  float width = area.max.x - area.min.x;
  if (width <= 0)
    return;
  // Positions beyond the edges count as the ends. Across pixels 100 to 300, x 150 gives 0.25, or 2
  // on a range of 0 to 8.
  float t = std::clamp((position.x - area.min.x) / width, 0.0f, 1.0f);
  setValue(minValue + t * (maxValue - minValue));
}

}  // namespace qv
