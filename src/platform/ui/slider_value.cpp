/*
 * Writes a slider's value into the Text on the same object by polling: each late update compares
 * it with the number last written and formats only on a difference.
 */
#include "platform/ui/slider_value.h"

#include <algorithm>
#include <cstdio>

#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace qv {

QV_DEFINE_TYPE(SliderValue, "SliderValue", Component)

void SliderValue::reflect(TypeBuilder<SliderValue>& type) {
  type.field("slider", &SliderValue::slider).field("decimals", &SliderValue::decimals);
}

void SliderValue::onEnable() {
  // Forgets the last write, so enabling refreshes the Text even when the value still equals
  // shown_.
  showing_ = false;
  lateUpdate();
}

void SliderValue::lateUpdate() {
  const Slider* s = slider.get();
  if (!s || (showing_ && s->value() == shown_))
    return;
  show(s->value());
}

void SliderValue::show(float value) {
  Text* text = getComponent<Text>();
  if (!text)
    return;
  // Recorded only once a Text is found; without one the next late update tries again.
  shown_ = value;
  showing_ = true;
  char digits[32];
  int n = std::snprintf(digits, sizeof digits, "%.*f", std::clamp(decimals, 0, 6), double(value));
  text->text.assign(digits, std::size_t(std::max(n, 0)));
}

}  // namespace qv
