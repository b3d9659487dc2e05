/*
 * Starts a cut-scene when a collider tagged as the player enters: it switches off both canvases
 * and the player, switches on the story camera, then destroys its own object so that it can't fire
 * again.
 */
#include "story/cutscene_trigger.h"

#include "common/fault.h"
#include "common/names.h"
#include "platform/physics/collider.h"

QV_DEFINE_TYPE(触发器脚本, "触发器脚本", qv::Component)

void 触发器脚本::reflect(qv::TypeBuilder<触发器脚本>& type) {
  type.field("画布1", &触发器脚本::画布1)
      .field("画布2", &触发器脚本::画布2)
      .field("玩家", &触发器脚本::玩家)
      .field("剧情相机", &触发器脚本::剧情相机);
}

void 触发器脚本::onTriggerEnter(qv::Collider& other) {
  qv::GameObject& body = other.gameObject();
  run().log().debug(body.name());
  if (!body.compareTag(tags::kPlayer))
    return;
  common::setActive(*this, 画布1, "画布1", false);
  common::setActive(*this, 画布2, "画布2", false);
  common::setActive(*this, 玩家, "玩家", false);
  common::setActive(*this, 剧情相机, "剧情相机", true);
  run().destroy(gameObject());
}
