#include "flow/scene_loading.h"

#include "common/scene_requests.h"

QV_DEFINE_TYPE(场景加载, "场景加载", qv::Component)

void 场景加载::reflect(qv::TypeBuilder<场景加载>& type) {
  type.field("存档判定数值", &场景加载::存档判定数值)
      .field("加载时长", &场景加载::加载时长)
      .unit("s")
      .atLeast(0)
      .field("无存档加载场景序号", &场景加载::无存档加载场景序号)
      .field("加载存档场景", &场景加载::加载存档场景)
      .field("tim", &场景加载::tim);
}

void 场景加载::start() {
  tim = 0;
}

// Asked again every frame until the scene goes: a saved index that cannot be
// read yet is tried once more on the next frame.
void 场景加载::update() {
  tim += run().time().deltaTime;
  if (tim >= static_cast<float>(加载时长))
    common::loadSceneByFlag(*this, 存档判定(), 无存档加载场景序号, 加载存档场景);
}
