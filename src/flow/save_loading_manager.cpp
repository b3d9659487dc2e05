#include "flow/save_loading_manager.h"

#include <string>
#include "common/names.h"

#include "common/fault.h"
#include "common/keys.h"
#include "common/scene_requests.h"
#include "common/stores.h"
#include "platform/scene/scene_manager.h"
#include "platform/storage/save_store.h"
#include "player/global_references.h"

QV_DEFINE_TYPE(加载存档管理器, "加载存档管理器", qv::Component)

void 加载存档管理器::reflect(qv::TypeBuilder<加载存档管理器>& type) {
  type.field("存档判定数值", &加载存档管理器::存档判定数值)
      .field("玩家", &加载存档管理器::玩家)
      .field("背包内容", &加载存档管理器::背包内容)
      .field("场景中是否有门", &加载存档管理器::场景中是否有门)
      .field("门", &加载存档管理器::门)
      .executionOrder(kExecutionOrder);
}

void 加载存档管理器::start() {
  背包内容 = levelBackpack(run());
  qv::SceneManager* scenes = common::sceneManager(*this);
  qv::SaveStore* store = common::saveStore(*this);
  if (!scenes || !store)
    return;
  int i = scenes->activeSceneIndex();
  std::optional<int> s = store->loadInt(saveFile::kSceneIndex);
  if (!s)
    return;
  qv::GameObject* player = run().find(names::kPlayer);
  玩家 = player;
  if (存档判定() != 1)
    return;
  if (!背包内容) {
    common::reportMissing(*this, "背包内容 (射线检测 through 玩家画布/全局变量.背包)");
    return;
  }
  if (i == *s) {
    if (!restoreSavedLevel(*store)) {
      traceRestore(*s, "failed");
      return;
    }
  }
  traceRestore(*s, restoreBackpack(*store) ? (i == *s ? "level" : "backpack") : "failed");
}

bool 加载存档管理器::restoreSavedLevel(const qv::SaveStore& store) {
  if (!玩家) {
    common::reportMissing(*this, "玩家 (the object 角色)");
    return false;
  }
  if (!store.loadTransformInto(saveFile::kPlayerPlacement, 玩家->transform()))
    return false;
  std::optional<std::vector<bool>> presence = store.loadBools(saveFile::kPresence);
  if (!presence)
    return false;
  背包内容->可拾取物品存在判定 = std::move(*presence);
  if (场景中是否有门) {
    if (!store.loadTransformsInto(saveFile::kDoors, 门))
      return false;
  }
  return true;
}

bool 加载存档管理器::restoreBackpack(const qv::SaveStore& store) {
  std::optional<std::vector<int>> ids = store.loadInts(saveFile::kBackpackIds);
  std::optional<std::vector<int>> counts = store.loadInts(saveFile::kBackpackCounts);
  if (!ids || !counts)
    return false;
  // Both lists or neither: entry k of one belongs to entry k of the other.
  if (ids->size() != counts->size()) {
    common::reportFault(*this, "背包内容",
                        "the save holds " + std::to_string(ids->size()) + " backpack entries but " +
                            std::to_string(counts->size()) + " counts; backpack kept");
    return false;
  }
  背包内容->id = std::move(*ids);
  背包内容->数量 = std::move(*counts);
  return true;
}

void 加载存档管理器::traceRestore(int savedIndex, const char* what) {
  run().trace().emit("restore",
                     {{"object", gameObject().path()}, {"index", savedIndex}, {"restored", what}});
}
