#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace qv {

// "KeepClear": a UI element that code places freely (a marker over a thing in
// the world) moves, after every update, the least way out of the elements it
// must not cover (the HUD's own controls) and back onto the screen, so a
// finger always reaches both.
class KeepClear : public Component {
  QV_TYPE(KeepClear)
 public:
  std::vector<Ref<GameObject>> avoid;

  void lateUpdate() override;
};

}  // namespace qv
