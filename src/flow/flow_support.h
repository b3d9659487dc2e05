#pragma once
// What the flow components share: content faults reported once with the
// object path and the field (the step is then skipped), and scene requests.

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

namespace qv {
class SaveStore;
class SceneManager;
}  // namespace qv

void reportMissing(const qv::Component& self, std::string_view field);

// Activates or deactivates a configured object; false (reported) when it is unset.
bool setActiveOrReport(const qv::Component& self, const qv::Ref<qv::GameObject>& object,
                       std::string_view field, bool active);

// The run's scene manager, or null (reported) when the app did not install one.
qv::SceneManager* sceneManager(const qv::Component& self);

// The run's save store, or null (reported) when the app did not install one.
qv::SaveStore* saveStore(const qv::Component& self);

// A scene change at the end of the frame; asking again on a later frame is
// harmless, the request stands until the scene is replaced.
void loadSceneAt(const qv::Component& self, int buildIndex);

// The scene choice by the save flag that the loading scene and the death
// reload share: flag 0 loads `noSaveIndex`; flag 1 reads the saved level into
// `savedIndex` and loads it, or ends the step when the save cannot be read;
// any other flag loads nothing.
void loadSceneByFlag(const qv::Component& self, int flag, int noSaveIndex, int& savedIndex);

// The sight test: turns `eye` to look at `target`, then casts an unbounded ray
// along its forward on the default layers. Any hit counts.
bool sightRayHits(const qv::Component& self, qv::Transform& eye, qv::Vec3 target);
