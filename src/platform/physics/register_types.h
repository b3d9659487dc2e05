#pragma once

#include "platform/core/registry.h"

namespace qv {

// Colliders, the character controller and the rigid body.
void registerPhysicsTypes(Registry& registry);

}  // namespace qv
