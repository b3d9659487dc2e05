#include "flow/area_save.h"

#include <string>

#include "common/fault.h"
#include "common/keys.h"
#include "common/names.h"
#include "common/scene_requests.h"
#include "common/sight.h"
#include "common/stores.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/scene_manager.h"
#include "platform/storage/save_store.h"
#include "player/global_references.h"

QV_DEFINE_TYPE(区域保存, "区域保存", qv::Component)

void 区域保存::reflect(qv::TypeBuilder<区域保存>& type) {
  type.field("存档判定数值", &区域保存::存档判定数值)
      .field("保存是否触发", &区域保存::保存是否触发)
      .field("自身", &区域保存::自身)
      .field("射线检测距离", &区域保存::射线检测距离)
      .unit("m")
      .above(0)
      .field("玩家", &区域保存::玩家)
      .field("场景中是否有门", &区域保存::场景中是否有门)
      .field("门", &区域保存::门)
      .field("保存场景序号", &区域保存::保存场景序号)
      .field("背包内容", &区域保存::背包内容)
      .field("保存提示", &区域保存::保存提示)
      .field("保存音效", &区域保存::保存音效);
}

void 区域保存::start() {
  qv::GameObject* player = run().find(names::kPlayer);
  玩家 = player ? &player->transform() : nullptr;
  if (!背包内容)
    背包内容 = levelBackpack(run());
  ladder_ = run().findComponent<梯子数量>();
  source_ = getComponent<qv::AudioSource>();
}

void 区域保存::update() {
  if (!玩家 || !自身) {
    common::reportMissing(*this, !玩家 ? "玩家 (the object 角色)" : "自身");
    return;
  }
  float d = qv::distance(transform().position(), 玩家->position());
  if (!(d < 射线检测距离))
    return;
  // The eye follows the player on every frame in range, also after the save.
  if (!common::sightRayHits(*this, *自身, 玩家->position()))
    return;
  if (保存是否触发)
    return;
  qv::SceneManager* scenes = common::sceneManager(*this);
  qv::SaveStore* store = common::saveStore(*this);
  if (!scenes || !store)
    return;
  if (!背包内容) {
    // A snapshot without the backpack would lose it on the next restore.
    common::reportMissing(*this, "背包内容 (射线检测 through 玩家画布/全局变量.背包)");
    return;
  }
  保存场景序号 = scenes->activeSceneIndex();
  保存是否触发 = true;
  writeSnapshot(*store);
  keepChapterStart(*store);
  if (存档判定数值)
    存档判定数值->是否有存档 = 1;
  bankArcadePrize();
  run().trace().emit(
      "save",
      {{"object", gameObject().path()}, {"index", 保存场景序号}, {"doors", 场景中是否有门}});
  showSaved();
}

void 区域保存::writeSnapshot(qv::SaveStore& store) {
  store.saveTransform(saveFile::kPlayerPlacement, *玩家);
  store.saveInt(saveFile::kSceneIndex, 保存场景序号);
  store.saveInts(saveFile::kBackpackIds, 背包内容->id);
  store.saveInts(saveFile::kBackpackCounts, 背包内容->数量);
  store.saveBools(saveFile::kPresence, 背包内容->可拾取物品存在判定);
  if (场景中是否有门) {
    for (std::size_t i = 0; i < 门.size(); ++i) {
      if (!门[i])
        common::reportMissing(*this, "门[" + std::to_string(i) + "]");
    }
    store.saveTransforms(saveFile::kDoors, 门);
  }
  if (ladder_)
    store.saveInt(saveFile::kLadderCount, ladder_->梯子数);
}

// The first save a level ever takes is where its chapter starts; later
// saves, in this run or the next, leave that copy as it is.
void 区域保存::keepChapterStart(qv::SaveStore& store) {
  const std::string chapter = saveFile::chapterFile(保存场景序号);
  if (!store.hasCopy(chapter))
    store.saveCopy(chapter);
}

// The arcade prize is granted on every level start while "小游戏" reads
// "赢了", so a death before the next save grants it again; once a save
// holds the backpack it was granted into, it is never granted again.
void 区域保存::bankArcadePrize() {
  if (common::preference(run(), prefs::kMiniGame) == prefs::kMiniGameWon)
    common::setPreference(*this, prefs::kMiniGame, prefs::kMiniGameGranted);
}

void 区域保存::showSaved() {
  if (!保存提示.empty())
    背包内容->showHint(保存提示);
  if (!保存音效)
    return;
  if (!source_) {
    common::reportMissing(*this, "保存音效 (an AudioSource on the save point to play it)");
    return;
  }
  source_->setClip(保存音效.get());
  source_->play();
}
