/*
 * Derives screen rectangles from transforms, and carries a parent's resize or a left-right flip
 * into positions, anchors and sizes.
 */
#include "platform/ui/rect.h"

namespace qv {

QV_DEFINE_TYPE(Rect, "Rect", Component)

void Rect::reflect(TypeBuilder<Rect>& type) {
  type.field("anchorMin", &Rect::anchorMin)
      .field("anchorMax", &Rect::anchorMax)
      .field("pivot", &Rect::pivot)
      .field("size", &Rect::size);
}

// At x 300 with pivot 0.5, width 100 and scale 2, the rectangle runs from 200 to 400.
ScreenRect Rect::screenRect() const {
  Vec3 p = transform().position();
  Vec3 s = transform().lossyScale();
  Vec2 extent{size.x * s.x, size.y * s.y};
  Vec2 min{p.x - pivot.x * extent.x, p.y - pivot.y * extent.y};
  return {min, min + extent};
}

namespace {

float safeDivide(float v, float by) {
  return by != 0 ? v / by : v;
}

}  // namespace

// If the parent grows by 200 around pivot 0.5, a child anchored at 1 moves 100 and keeps its
// width; one stretched from 0 to 1 with a centred pivot stays put and grows by 200.
void propagateResize(Transform& parent, Vec2 delta, Vec2 parentPivot) {
  if (delta == Vec2{})
    return;
  for (std::size_t i = 0; i < parent.childCount(); ++i) {
    Transform& child = *parent.child(i);
    Rect* r = child.gameObject().getComponent<Rect>();
    if (!r)
      continue;
    Vec2 span = r->anchorMax - r->anchorMin;
    // Where the child's pivot hangs on the parent, as a fraction of it.
    Vec2 hang{r->anchorMin.x + span.x * r->pivot.x, r->anchorMin.y + span.y * r->pivot.y};
    Vec3 p = child.localPosition();
    p.x += (hang.x - parentPivot.x) * delta.x;
    p.y += (hang.y - parentPivot.y) * delta.y;
    child.setLocalPosition(p);
    Vec3 s = child.localScale();
    // The growth is in the parent's units, so it is divided by the child's scale to suit its size.
    Vec2 grown{safeDivide(span.x * delta.x, s.x), safeDivide(span.y * delta.y, s.y)};
    r->size += grown;
    propagateResize(child, grown, r->pivot);
  }
}

void mirrorAcross(Transform& element, float screenWidth) {
  Vec3 at = element.position();
  element.setPosition({screenWidth - at.x, at.y, at.z});
  if (Rect* r = element.gameObject().getComponent<Rect>()) {
    // Saved because anchorMin is overwritten first: 0 to 0.25 becomes 0.75 to 1.
    float lo = r->anchorMin.x;
    r->anchorMin.x = 1 - r->anchorMax.x;
    r->anchorMax.x = 1 - lo;
    r->pivot.x = 1 - r->pivot.x;
  }
}

}  // namespace qv
