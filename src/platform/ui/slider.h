#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/rect.h"

namespace qv {

struct PointerEvent;

// A horizontal slider or progress bar. The value always lies in
// [minValue, maxValue] (whole when wholeNumbers is set); every change calls
// the bound onValueChanged actions, like a button's.
class Slider : public Component {
  QV_TYPE(Slider)
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  bool interactable = true;
  // The bar that shows the value: it spans from its parent's left edge to
  // the value's share of the parent's width.
  Ref<Rect> fillRect;
  std::vector<Ref<GameObject>> onValueChangedTargets;
  std::vector<std::string> onValueChangedComponents;
  std::vector<std::string> onValueChangedActions;

  float value() const { return value_; }
  void setValue(float value);
  // 0 at minValue, 1 at maxValue.
  float normalizedValue() const;

  void awake() override;
  void onPointerDown(const PointerEvent& e) override;
  // A finger held on the slider moved.
  void drag(Vec2 position);

 private:
  float limited(float value) const;
  void updateFill();

  float value_ = 0;
};

}  // namespace qv
