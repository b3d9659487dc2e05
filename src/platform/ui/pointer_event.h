#pragma once

#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace qv {

// Handed to Component::onPointerDown/onPointerUp.
struct PointerEvent {
  // The finger's id; -1 for a scripted pointer command.
  int fingerId = -1;
  // Screen pixels, origin lower left.
  Vec2 position;
  // Where the finger landed; the same as position on pointer down.
  Vec2 pressPosition;
  // The element the finger is over; absent when it was lifted off every element.
  Ref<GameObject> target;
};

}  // namespace qv
