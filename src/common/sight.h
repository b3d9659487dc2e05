#pragma once
// The sight test: turn an eye at a target, then cast a ray of unlimited
// length along the eye's forward against the default layers.

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/transform.h"

namespace common {

// Any hit counts (save points, contact death, tasks, sight triggers).
bool sightRayHits(const qv::Component& c, qv::Transform& eye, qv::Vec3 target);

// Only a first hit on a body whose object carries `tag` counts.
bool sightRayHitsTagged(const qv::Component& c, qv::Transform& eye, qv::Vec3 target,
                        std::string_view tag);

}  // namespace common
