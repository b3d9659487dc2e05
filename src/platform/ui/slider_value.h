#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace qv {

class Slider;

// "SliderValue": the Text on its object shows `slider`'s value with
// `decimals` digits after the point, following every change.
class SliderValue : public Component {
  QV_TYPE(SliderValue)
 public:
  Ref<Slider> slider;
  int decimals = 2;

  void onEnable() override;
  void lateUpdate() override;

 private:
  void show(float value);

  float shown_ = 0;
  bool showing_ = false;
};

}  // namespace qv
