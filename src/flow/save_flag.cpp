/*
 * Gives the save flag a plain integer reading, and raises it at startup on the flag assets when
 * the store can supply a saved scene index.
 */
#include "flow/save_flag.h"

#include "common/keys.h"
#include "platform/core/run.h"
#include "platform/storage/save_store.h"

QV_DEFINE_TYPE(新游戏全局判定, "新游戏全局判定", qv::Asset)

void 新游戏全局判定::reflect(qv::TypeBuilder<新游戏全局判定>& type) {
  type.field("是否有存档", &新游戏全局判定::是否有存档);
}

int readSaveFlag(const qv::Ref<新游戏全局判定>& flag) {
  return flag ? flag->是否有存档 : 0;
}

void primeSaveFlag(qv::Run& run) {
  qv::SaveStore* store = run.system<qv::SaveStore>();
  if (!store || !store->loadInt(saveFile::kSceneIndex))
    return;
  // Subtypes of the flag count too, since `isA` decides before the cast.
  for (const auto& asset : run.assets().all()) {
    if (asset->type().isA(新游戏全局判定::staticType()))
      static_cast<新游戏全局判定&>(*asset).是否有存档 = 1;
  }
}
