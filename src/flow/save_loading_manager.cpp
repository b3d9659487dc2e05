/*
 * Puts the last save back into a level that has just started, in two phases. First read collects
 * and checks the stored values in a Snapshot; only when all of them pass does apply write to the
 * level, so a refusal at any key leaves it as authored. In the level that was saved, placement,
 * pick-ups, doors and ladders return together with the backpack; in another level only the
 * backpack does. Without a saved scene index, or with a flag other than 1, the level starts fresh
 * and no fault is reported for it.
 */
#include "flow/save_loading_manager.h"

#include <cmath>
#include <string>

#include "common/fault.h"
#include "common/keys.h"
#include "common/names.h"
#include "common/scene_requests.h"
#include "common/stores.h"
#include "items/ladder_count.h"
#include "platform/scene/scene_manager.h"
#include "platform/storage/save_store.h"
#include "player/global_references.h"
#include "player/touch_look.h"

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
  // Replaces whatever the scene configured. A null result is reported further down, and only when
  // there is a save to restore.
  背包内容 = levelBackpack(run());
  qv::SceneManager* scenes = common::sceneManager(*this);
  qv::SaveStore* store = common::saveStore(*this);
  if (!scenes || !store)
    return;
  int i = scenes->activeSceneIndex();
  std::optional<int> s = store->loadInt(saveFile::kSceneIndex);
  if (!s)
    return;
  // Looked up by name, in place of the configured reference. A missing player is a fault only in
  // the saved level, where readSavedLevel checks for it.
  qv::GameObject* player = run().find(names::kPlayer);
  玩家 = player;
  if (存档判定() != 1)
    return;
  if (!背包内容) {
    common::reportMissing(*this, "背包内容 (射线检测 through 玩家画布/全局变量.背包)");
    return;
  }
  // With a save made in scene 3, starting scene 3 restores everything, while starting scene 4
  // passes false and restores the backpack alone.
  std::optional<Snapshot> snapshot = read(*store, i == *s);
  if (!snapshot) {
    traceRestore(*s, "failed");
    return;
  }
  apply(*snapshot);
  traceRestore(*s, snapshot->savedHere ? "level" : "backpack");
}

std::optional<加载存档管理器::Snapshot> 加载存档管理器::read(const qv::SaveStore& store,
                                                             bool savedHere) {
  Snapshot snapshot;
  snapshot.savedHere = savedHere;
  if (savedHere && !readSavedLevel(store, snapshot))
    return std::nullopt;
  if (!readBackpack(store, snapshot))
    return std::nullopt;
  return snapshot;
}

namespace {

// Farther than any level reaches; a resealed save can hold anything.
constexpr float kFarthest = 1e5f;

// Why a stored placement cannot be put back, or empty.
std::string placementFault(const qv::TransformRecord& r) {
  const qv::Vec3 p = r.localPosition, s = r.localScale;
  const qv::Quat q = r.localRotation;
  for (float v : {p.x, p.y, p.z}) {
    // The test for finite values is needed beside the limit: a comparison with NaN is false, so
    // NaN would pass the limit alone.
    if (!std::isfinite(v) || std::fabs(v) > kFarthest)
      return "holds a position that is not a number or lies past 100 km";
  }
  for (float v : {q.x, q.y, q.z, q.w, s.x, s.y, s.z}) {
    if (!std::isfinite(v))
      return "holds a rotation or scale that is not a number";
  }
  // This is the squared length, which is 1 for a unit quaternion. All zeros give 0 and are
  // refused, and so is (0, 0, 0, 1.01), whose square is 1.0201.
  const float length = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
  if (!(std::fabs(length - 1) < 0.01f))
    return "holds a rotation that is not one";
  return {};
}

}  // namespace

bool 加载存档管理器::readSavedLevel(const qv::SaveStore& store, Snapshot& snapshot) {
  if (!玩家) {
    common::reportMissing(*this, "玩家 (the object 角色)");
    return false;
  }
  std::optional<qv::TransformRecord> placement = store.loadTransform(saveFile::kPlayerPlacement);
  if (!placement)
    return refuse(saveFile::kPlayerPlacement, "is missing");
  if (std::string why = placementFault(*placement); !why.empty())
    return refuse(saveFile::kPlayerPlacement, why);
  snapshot.placement = *placement;
  std::optional<std::vector<bool>> presence = store.loadBools(saveFile::kPresence);
  if (!presence)
    return refuse(saveFile::kPresence, "is missing");
  snapshot.presence = std::move(*presence);
  if (场景中是否有门) {
    std::optional<std::vector<qv::TransformRecord>> doors = store.loadTransforms(saveFile::kDoors);
    if (!doors)
      return refuse(saveFile::kDoors, "is missing");
    for (const qv::TransformRecord& door : *doors) {
      if (std::string why = placementFault(door); !why.empty())
        return refuse(saveFile::kDoors, why);
    }
    // The loop in apply indexes 门 by the stored records, so more records than doors would read
    // past its end.
    if (doors->size() != 门.size())
      return refuse(saveFile::kDoors, "holds " + std::to_string(doors->size()) +
                                          " door placements, the level has " +
                                          std::to_string(门.size()) + " doors");
    snapshot.doors = std::move(*doors);
  }
  // The one key that may be missing: it then counts as 0 ladders and does not refuse the save.
  snapshot.ladder = store.loadInt(saveFile::kLadderCount).value_or(0);
  return true;
}

bool 加载存档管理器::readBackpack(const qv::SaveStore& store, Snapshot& snapshot) {
  std::optional<std::vector<int>> ids = store.loadInts(saveFile::kBackpackIds);
  if (!ids)
    return refuse(saveFile::kBackpackIds, "is missing");
  std::optional<std::vector<int>> counts = store.loadInts(saveFile::kBackpackCounts);
  if (!counts)
    return refuse(saveFile::kBackpackCounts, "is missing");
  // Entry k of one list belongs to entry k of the other.
  if (ids->size() != counts->size())
    return refuse(saveFile::kBackpackCounts, "holds " + std::to_string(counts->size()) +
                                                 " counts for " + std::to_string(ids->size()) +
                                                 " backpack entries");
  snapshot.ids = std::move(*ids);
  snapshot.counts = std::move(*counts);
  return true;
}

// Returns false so that a reader can report the fault and give up in one statement.
bool 加载存档管理器::refuse(std::string_view key, std::string_view why) {
  common::reportFault(*this, "\"" + std::string(key) + "\"",
                      "the save's \"" + std::string(key) + "\" " + std::string(why) +
                          "; nothing restored, the level starts as authored and the save file "
                          "is left as it is");
  return false;
}

// Relies on the earlier checks: 背包内容 is set, and 玩家 too when savedHere is true. The lists are
// moved out, so a snapshot can be applied only once; savedHere stays valid for the trace that
// follows.
void 加载存档管理器::apply(Snapshot& snapshot) {
  if (snapshot.savedHere) {
    qv::applyRecord(snapshot.placement, 玩家->transform());
    // Comes after the placement, because it takes the yaw from the transform just restored.
    seedLook(玩家->transform());
    背包内容->可拾取物品存在判定 = std::move(snapshot.presence);
    // The list is empty in a level without doors. An unset door is skipped but still uses up its
    // record, which keeps the later indices in step.
    for (std::size_t k = 0; k < snapshot.doors.size(); ++k) {
      if (qv::Transform* door = 门[k].get())
        qv::applyRecord(snapshot.doors[k], *door);
    }
    if (梯子数量* ladder = run().findComponent<梯子数量>()) {
      ladder->梯子数 = snapshot.ladder;
      // Called after the count is written, so that it runs with the restored number in place.
      ladder->检测梯子();
    }
  }
  // Both lists are replaced together, not merged, so anything the level put in the backpack
  // beforehand is dropped and the entries still pair up by index.
  背包内容->id = std::move(snapshot.ids);
  背包内容->数量 = std::move(snapshot.counts);
}

void 加载存档管理器::seedLook(const qv::Transform& player) {
  qv::GameObject* camera = run().find(names::kPlayerCamera);
  滑动* look = camera ? camera->getComponent<滑动>() : nullptr;
  if (!look)
    return;
  float yaw = player.eulerAngles().y;
  // Both angles get the same yaw: for a player restored at 90 degrees, both become 90. Their other
  // axes keep the values they had.
  look->玩家旋转.y = yaw;
  look->旋转位置.y = yaw;
}

void 加载存档管理器::traceRestore(int savedIndex, const char* what) {
  run().trace().emit("restore",
                     {{"object", gameObject().path()}, {"index", savedIndex}, {"restored", what}});
}
