/*
 * Answers the reload button by passing the current save flag and the two scene indexes to
 * common::loadSceneByFlag, which picks the scene.
 */
#include "flow/death_save_reload.h"

#include "common/scene_requests.h"

QV_DEFINE_TYPE(死亡载入存档, "死亡载入存档", qv::Component)

void 死亡载入存档::reflect(qv::TypeBuilder<死亡载入存档>& type) {
  type.field("无存档加载场景序号", &死亡载入存档::无存档加载场景序号)
      .field("加载存档场景", &死亡载入存档::加载存档场景)
      .field("存档判定数值", &死亡载入存档::存档判定数值)
      .action("死亡按钮点击", &死亡载入存档::死亡按钮点击);
}

void 死亡载入存档::死亡按钮点击() {
  common::loadSceneByFlag(*this, 存档判定(), 无存档加载场景序号, 加载存档场景);
}
