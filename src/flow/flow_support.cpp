/*
 * Shared lookups, reports and scene requests for flow components. sceneManager and saveStore fetch
 * a system from the run and log its absence; loadSceneAt builds on the first and loadSceneByFlag
 * on both. A failure comes back as null or false, or the step is skipped, so callers have to test
 * what they get.
 */
#include "flow/flow_support.h"

#include <string>

#include "flow/save_file.h"
#include "platform/core/run.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene_manager.h"
#include "platform/storage/save_store.h"

// The location doubles as the once-key: each field of each object path is reported separately,
// while objects with the same path and type share one report.
void reportMissing(const qv::Component& self, std::string_view field) {
  std::string where = self.gameObject().path() + ": " + self.type().name + "." + std::string(field);
  self.run().log().errorOnce(where, where + " is not set or is gone; skipped");
}

bool setActiveOrReport(const qv::Component& self, const qv::Ref<qv::GameObject>& object,
                       std::string_view field, bool active) {
  if (!object) {
    reportMissing(self, field);
    return false;
  }
  object->setActive(active);
  return true;
}

qv::SceneManager* sceneManager(const qv::Component& self) {
  qv::SceneManager* scenes = self.run().system<qv::SceneManager>();
  if (!scenes) {
    // The key is the same for every component, so only the first one that asks is named in the
    // log.
    self.run().log().errorOnce("flow:no-scene-manager",
                               self.gameObject().path() + ": " + self.type().name +
                                   " needs the scene manager, which this run lacks");
  }
  return scenes;
}

qv::SaveStore* saveStore(const qv::Component& self) {
  qv::SaveStore* store = self.run().system<qv::SaveStore>();
  if (!store) {
    self.run().log().errorOnce("flow:no-save-store",
                               self.gameObject().path() + ": " + self.type().name +
                                   " needs the save store, which this run lacks");
  }
  return store;
}

void loadSceneAt(const qv::Component& self, int buildIndex) {
  if (qv::SceneManager* scenes = sceneManager(self))
    scenes->loadScene(buildIndex);
}

void loadSceneByFlag(const qv::Component& self, int flag, int noSaveIndex, int& savedIndex) {
  if (flag == 0)
    loadSceneAt(self, noSaveIndex);
  if (flag == 1) {
    qv::SaveStore* store = saveStore(self);
    std::optional<int> saved = store ? store->loadInt(saveFile::kSceneIndex) : std::nullopt;
    if (!saved)
      return;
    // Written only after a successful read, so the caller's index keeps its old value when the
    // save cannot be read.
    savedIndex = *saved;
    loadSceneAt(self, savedIndex);
  }
}

bool sightRayHits(const qv::Component& self, qv::Transform& eye, qv::Vec3 target) {
  // The turn must come before the cast, which follows the eye's forward. It also happens without
  // physics, so the eye moves even when the result is false.
  eye.lookAt(target);
  qv::PhysicsWorld* physics = self.run().system<qv::PhysicsWorld>();
  if (!physics) {
    self.run().log().errorOnce("flow:no-physics",
                               self.gameObject().path() + ": " + self.type().name +
                                   " casts a sight ray, but this run has no physics");
    return false;
  }
  return physics->raycast(eye.position(), eye.forward()).has_value();
}
