#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace qv {

enum class TextAlignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

std::optional<TextAlignment> parseTextAlignment(std::string_view name);

// A line or block of text inside its object's Rect.
class Text : public Component {
  QV_TYPE(Text)
 public:
  std::string text;
  // Local units like the Rect's size: the canvas's scale applies to it too.
  int fontSize = 14;
  Color color{0.2f, 0.2f, 0.2f, 1};
  // "UpperLeft" ... "LowerRight"; an unknown name is reported and reads as
  // UpperLeft.
  std::string alignment = "UpperLeft";
  // Off by default, so that hint messages shown over the screen do not
  // swallow the touches meant for the buttons beneath them.
  bool raycastTarget = false;

  TextAlignment anchor() const;
  void awake() override;
};

}  // namespace qv
