#pragma once
// What the game shows over the world: markers placed on screen and the death
// screen.

#include <string_view>

#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/run.h"
#include "platform/core/transform.h"

namespace qv {
class NavMeshAgent;
}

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
// event naming what killed the player. A death view may lead on to its
// screen, so one shown does not bar the next.
void openDeathScreen(qv::GameObject& screen, std::string_view by);

// A death screen opened above is still up. While it is, the rest of the
// level holds: hostiles do not act, and are silent.
bool deathScreenShown(qv::Run& run);

// For a hostile's update: true while the level holds, after stopping the
// sounds of `self` and everything below it (and below `also`, a body kept
// elsewhere in the scene).
bool holdsForDeath(qv::Component& self, qv::GameObject* also = nullptr);
// The same for a walker: its agent stands while the level holds and walks
// on after (`stopped` remembers that the hold stopped it).
bool holdsForDeath(qv::Component& self, qv::NavMeshAgent* agent, bool& stopped);

}  // namespace common
