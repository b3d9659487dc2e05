#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/ui/sprite.h"

namespace qv {

// "Image": a sprite (or a plain block without one) filling its object's Rect.
// Named apart from the renderer's decoded image.
class UiImage : public Component {
  QV_TYPE(UiImage)
 public:
  Ref<Sprite> sprite;
  Color color{1, 1, 1, 1};
  // Takes touches: the topmost such element under a finger gets it.
  bool raycastTarget = true;
};

}  // namespace qv
