#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace qv {

// "LayoutGroup": arranges the active children in a grid of equal cells, row
// by row from the upper-left corner of its Rect, so copies parented under it
// at any position line up. Re-applied every late update, after the frame's
// code has added or removed children.
class LayoutGroup : public Component {
  QV_TYPE(LayoutGroup)
 public:
  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  // Cells per row; 0 fits as many as the group's width holds (at least one).
  int columns = 0;
  // Left and top margins inside the group's rectangle.
  Vec2 padding{0, 0};

  void arrange();
  void lateUpdate() override { arrange(); }

 private:
  int columnCount() const;
};

}  // namespace qv
