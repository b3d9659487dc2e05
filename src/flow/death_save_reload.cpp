#include "flow/death_save_reload.h"

#include "flow/flow_support.h"
#include "flow/save_file.h"
#include "platform/storage/save_store.h"

QV_DEFINE_TYPE(死亡载入存档, "死亡载入存档", qv::Component)

void 死亡载入存档::reflect(qv::TypeBuilder<死亡载入存档>& type) {
  type.field("无存档加载场景序号", &死亡载入存档::无存档加载场景序号)
      .field("加载存档场景", &死亡载入存档::加载存档场景)
      .field("存档判定数值", &死亡载入存档::存档判定数值)
      .action("死亡按钮点击", &死亡载入存档::死亡按钮点击);
}

void 死亡载入存档::死亡按钮点击() {
  if (存档判定() == 0)
    loadSceneAt(*this, 无存档加载场景序号);
  if (存档判定() == 1) {
    qv::SaveStore* store = saveStore(*this);
    std::optional<int> saved = store ? store->loadInt(saveFile::kSceneIndex) : std::nullopt;
    if (!saved)
      return;
    加载存档场景 = *saved;
    loadSceneAt(*this, 加载存档场景);
  }
}
