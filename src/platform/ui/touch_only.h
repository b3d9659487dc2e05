#pragma once

#include "platform/core/component.h"

namespace qv {

// "TouchOnly": a HUD control only a finger uses (the run button). It and
// what is under it are not drawn while the keys, the mouse or a controller
// are in use, and still take the next finger, which brings them back. An
// on-screen joystick counts as touch-only without it.
class TouchOnly : public Component {
  QV_TYPE(TouchOnly)
};

// A live TouchOnly or Joystick on `object`.
bool isTouchOnly(const GameObject& object);

}  // namespace qv
