/*
 * Passes components' scene changes to the run's scene manager, either at once, by the save flag,
 * or as a background load held until a callback agrees.
 */
#include "common/scene_requests.h"

#include <memory>
#include <optional>

#include "common/fault.h"
#include "common/keys.h"
#include "common/stores.h"
#include "platform/scene/scene_manager.h"
#include "platform/storage/save_store.h"

namespace common {

qv::SceneManager* sceneManager(const qv::Component& c) {
  return requireSystem<qv::SceneManager>(c, "scene manager");
}

void loadScene(const qv::Component& c, int buildIndex) {
  if (qv::SceneManager* scenes = sceneManager(c))
    scenes->loadScene(buildIndex);
}

void loadScene(const qv::Component& c, std::string_view name) {
  if (qv::SceneManager* scenes = sceneManager(c))
    scenes->loadScene(name);
}

void loadSceneByFlag(const qv::Component& c, int flag, int noSaveIndex, int& savedIndex) {
  if (flag == 0)
    loadScene(c, noSaveIndex);
  if (flag == 1) {
    qv::SaveStore* store = saveStore(c);
    std::optional<int> saved = store ? store->loadInt(saveFile::kSceneIndex) : std::nullopt;
    // With no store or no readable index, savedIndex keeps its old value and no load is requested.
    if (!saved)
      return;
    savedIndex = *saved;
    loadScene(c, savedIndex);
  }
}

// The name and the callback are taken by value so that the coroutine owns them across its waits.
qv::Sequence heldLoad(const qv::Component& c, std::string scene,
                      std::function<bool(float progress)> allowed) {
  qv::SceneManager* scenes = sceneManager(c);
  std::shared_ptr<qv::AsyncLoad> load = scenes ? scenes->loadSceneAsync(scene) : nullptr;
  if (!load)
    co_return;
  // Cleared before the first wait, so the scene cannot activate until the callback has agreed.
  load->allowSceneActivation = false;
  while (!load->isDone()) {
    // One yes is enough: the flag is not lowered again if a later call says no.
    if (allowed(load->progress()))
      load->allowSceneActivation = true;
    co_await qv::nextFrame();
  }
}

}  // namespace common
