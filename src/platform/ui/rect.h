#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace qv {

struct ScreenRect {
  Vec2 min;
  Vec2 max;
  bool contains(Vec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
};

// A rectangle of UI. The object's transform is the truth for placement:
// under a screen-overlay canvas its world position is the pivot's pixel
// position, so game code can read and write it directly. Anchors only say how
// the element follows its parent when the parent's size changes (the canvas
// taking the real screen's shape): a point anchor keeps its offset from that
// point, a stretched axis keeps its margins.
class Rect : public Component {
  QV_TYPE(Rect)
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  // Local units: reference pixels under a canvas, whose scale maps them to
  // the screen.
  Vec2 size{100, 100};

  // Rotation is not taken into account: UI elements stay upright.
  ScreenRect screenRect() const;
};

// Moves a UI element across the middle of a screen `screenWidth` wide, its
// anchors and pivot with it, so a later resize keeps it on that side.
void mirrorAcross(Transform& element, float screenWidth);

// The parent's rectangle grew by `delta` around `parentPivot`: moves and
// sizes every Rect child by its anchors, and theirs in turn.
void propagateResize(Transform& parent, Vec2 delta, Vec2 parentPivot);

}  // namespace qv
