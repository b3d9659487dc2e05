#include "story/scene_story.h"

#include "common/names.h"
#include "player/global_references.h"

QV_DEFINE_TYPE(场景中的剧情, "场景中的剧情", qv::Component)

void 场景中的剧情::reflect(qv::TypeBuilder<场景中的剧情>& type) {
  type.field("摄像机", &场景中的剧情::摄像机)
      .field("时间", &场景中的剧情::时间)
      .field("全局", &场景中的剧情::全局)
      .field("跳过时间", &场景中的剧情::跳过时间)
      .field("gu", &场景中的剧情::gu)
      .action("提前跳过", &场景中的剧情::提前跳过);
}

void 场景中的剧情::start() {
  时间 = 0;
  if (qv::GameObject* canvas = run().find(names::kPlayerCanvas))
    全局 = canvas->getComponent<全局变量>();
}

void 场景中的剧情::update() {
  时间 += run().time().deltaTime;
  if (时间 >= 跳过时间)
    提前跳过();
}

void 场景中的剧情::提前跳过() {
  if (ended_)
    return;
  ended_ = true;
  // The camera first: the release finds the look on it by a search, which
  // skips inactive objects, and would leave the view frozen.
  common::setActive(*this, 摄像机, "摄像机", true);
  全局变量::使玩家恢复移动(run());
  if (全局)
    全局->玩家是否可被袭击者攻击 = true;
  else
    common::reportFault(*this, "全局", "no 全局变量 on 玩家画布; attacks stay as they are");
  common::setActive(*this, gu, "gu", true);
  run().destroy(gameObject());
}
