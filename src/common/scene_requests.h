#pragma once
// Scene changes asked for by components. A change happens at the end of the
// frame; asking again on a later frame is harmless, the request stands until
// the scene is replaced.

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/sequence.h"

namespace qv {
class SceneManager;
}

namespace common {

// The run's scene manager, or null (reported) when the app did not install one.
qv::SceneManager* sceneManager(const qv::Component& c);

void loadScene(const qv::Component& c, int buildIndex);
void loadScene(const qv::Component& c, std::string_view name);

// The scene choice by the save flag that the loading scene and the death
// reload share: flag 0 loads `noSaveIndex`; flag 1 reads the saved level into
// `savedIndex` and loads it, or ends the step when the save cannot be read;
// any other flag loads nothing.
void loadSceneByFlag(const qv::Component& c, int flag, int noSaveIndex, int& savedIndex);

// Loads `scene` in the background and holds it ready until `allowed` says
// yes; `allowed` is asked once a frame with the load's progress (0.9 once
// only the activation remains) until the scene is active. Start it with the
// owner's `startSequence`; `allowed` may capture the owner.
qv::Sequence heldLoad(const qv::Component& c, std::string scene,
                      std::function<bool(float progress)> allowed);

}  // namespace common
