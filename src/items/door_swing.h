#pragma once
// The swing both locked doors share: the leaf turns about its local z axis
// toward sign × amplitude while the amplitude runs down at 90 a second.

#include "platform/core/transform.h"

namespace items {

enum class Swing {
  Caught,  // the leaf's z angle already equals the amplitude: ends without its ending
  Going,   // wait one frame and step again
  RunOut,  // the amplitude is used up: the door's own ending follows
};

// One step of the swing; `amplitude` runs down, `speed` in degrees per second.
Swing swingStep(qv::Transform& leaf, float& amplitude, int speed, float sign, float deltaTime);

}  // namespace items
