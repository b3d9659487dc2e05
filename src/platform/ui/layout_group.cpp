/*
 * Lays out active children by their running index, which gives column and row from the number of
 * cells per row. Cell positions are local to the group's pivot and corrected for each child's own
 * pivot.
 */
#include "platform/ui/layout_group.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/ui/rect.h"

namespace qv {

QV_DEFINE_TYPE(LayoutGroup, "LayoutGroup", Component)

void LayoutGroup::reflect(TypeBuilder<LayoutGroup>& type) {
  type.field("cellSize", &LayoutGroup::cellSize)
      .field("spacing", &LayoutGroup::spacing)
      .field("columns", &LayoutGroup::columns)
      .field("padding", &LayoutGroup::padding);
}

// With width 320, cell 100, spacing 10 and no padding, (320 + 10) / 110 gives 3 columns; 320 / 110
// would give only 2.
int LayoutGroup::columnCount() const {
  if (columns > 0)
    return columns;
  const Rect* r = getComponent<Rect>();
  float pitch = cellSize.x + spacing.x;
  if (!r || pitch <= 0)
    return 1;
  // The last cell needs no spacing after it.
  return std::max(1, int((r->size.x - padding.x + spacing.x) / pitch));
}

void LayoutGroup::arrange() {
  const Rect* own = getComponent<Rect>();
  Vec2 size = own ? own->size : Vec2{};
  Vec2 pivot = own ? own->pivot : Vec2{0.5f, 0.5f};
  // The origin is the pivot and y grows upward: a 200 by 100 group with a centred pivot starts at
  // (-100, 50).
  Vec2 upperLeft{-pivot.x * size.x + padding.x, (1 - pivot.y) * size.y - padding.y};
  int perRow = columnCount();
  int index = 0;
  Transform& t = transform();
  for (std::size_t i = 0; i < t.childCount(); ++i) {
    Transform& child = *t.child(i);
    // Skipped before index advances, so an inactive child leaves no gap.
    if (!child.gameObject().activeSelf())
      continue;
    int column = index % perRow;
    int row = index / perRow;
    ++index;
    Rect* r = child.gameObject().getComponent<Rect>();
    Vec2 childPivot = r ? r->pivot : Vec2{0.5f, 0.5f};
    if (r)
      r->size = cellSize;
    Vec3 p{upperLeft.x + column * (cellSize.x + spacing.x) + childPivot.x * cellSize.x,
           upperLeft.y - row * (cellSize.y + spacing.y) - (1 - childPivot.y) * cellSize.y, 0};
    // Only write what changed, so the children's change stamps stay still.
    if (!(child.localPosition() == p))
      child.setLocalPosition(p);
  }
}

}  // namespace qv
