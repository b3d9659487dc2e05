#include "platform/ui/keep_clear.h"

#include <cmath>

#include "platform/core/run.h"
#include "platform/input/input_system.h"
#include "platform/ui/rect.h"

namespace qv {

QV_DEFINE_TYPE(KeepClear, "KeepClear", Component)

void KeepClear::reflect(TypeBuilder<KeepClear>& type) {
  type.field("avoid", &KeepClear::avoid);
}

namespace {

bool overlap(const ScreenRect& a, const ScreenRect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

bool onScreen(const ScreenRect& a, Vec2 screen) {
  return a.min.x >= 0 && a.min.y >= 0 && a.max.x <= screen.x && a.max.y <= screen.y;
}

// The move that brings [lo, hi] inside [0, size], the low edge first.
float bringInside(float lo, float hi, float size) {
  if (hi - lo >= size || lo < 0)
    return -lo;
  return hi > size ? size - hi : 0;
}

}  // namespace

void KeepClear::lateUpdate() {
  const Rect* own = getComponent<Rect>();
  const InputSystem* input = run().system<InputSystem>();
  if (!own || !input)
    return;
  const Vec2 screen = input->screenSize();
  Transform& t = transform();
  {
    ScreenRect a = own->screenRect();
    Vec3 p = t.position();
    p.x += bringInside(a.min.x, a.max.x, screen.x);
    p.y += bringInside(a.min.y, a.max.y, screen.y);
    t.setPosition(p);
  }
  // Two rounds: a move out of one control may land on its neighbour.
  for (int round = 0; round < 2; ++round) {
    for (const Ref<GameObject>& ref : avoid) {
      const GameObject* other = ref.get();
      const Rect* rect = other ? other->getComponent<Rect>() : nullptr;
      if (!rect || !other->activeInHierarchy())
        continue;
      const ScreenRect a = own->screenRect();
      const ScreenRect b = rect->screenRect();
      if (!overlap(a, b))
        continue;
      // The shortest of the four ways out that stays on the screen; the
      // shortest of all when none does.
      const Vec2 moves[4] = {{b.min.x - a.max.x, 0},
                             {b.max.x - a.min.x, 0},
                             {0, b.min.y - a.max.y},
                             {0, b.max.y - a.min.y}};
      Vec2 best{};
      float bestLength = -1;
      bool bestOnScreen = false;
      for (Vec2 m : moves) {
        float length = std::abs(m.x) + std::abs(m.y);
        bool stays = onScreen({a.min + m, a.max + m}, screen);
        if (bestLength < 0 || (stays && !bestOnScreen) ||
            (stays == bestOnScreen && length < bestLength)) {
          best = m;
          bestLength = length;
          bestOnScreen = stays;
        }
      }
      Vec3 p = t.position();
      t.setPosition({p.x + best.x, p.y + best.y, p.z});
    }
  }
}

}  // namespace qv
