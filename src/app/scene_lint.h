#pragma once
// Faults of a whole scene that no single component shows: a scene without a
// camera draws nothing, one with no way out strands the player, and an
// interactable under a name item use does not know does nothing.

#include <string>

#include "platform/core/content_error.h"
#include "platform/core/scene.h"

namespace qv {

// A scene whose objects carry no components at all is a placeholder still
// to be built, and is left alone.
void checkSceneShape(const Scene& scene, const std::string& file, ContentErrors& errors);

}  // namespace qv
