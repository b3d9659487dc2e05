#pragma once
// What the game shows over the world: markers placed on screen and the death
// screen.

#include <string_view>

#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/run.h"
#include "platform/core/transform.h"

namespace common {

enum class Placement {
  Shown,     // over the point
  Behind,    // the point is not in front of the camera: hide the marker
  NoCamera,  // nothing to project with
};

// Puts a screen-space marker over a world point: the main camera's
// world-to-screen point (pixels, z the depth).
Placement placeOnScreen(qv::Run& run, qv::Transform& marker, qv::Vec3 world);

// Opens a death screen that is not yet shown and leaves a `death` trace
// event naming what killed the player.
void openDeathScreen(qv::GameObject& screen, std::string_view by);

}  // namespace common
