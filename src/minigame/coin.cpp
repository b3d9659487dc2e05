#include "minigame/coin.h"

#include "minigame/minigame_support.h"
#include "platform/physics/collider.h"

QV_DEFINE_TYPE(获得金币, "获得金币", qv::Component)

void 获得金币::reflect(qv::TypeBuilder<获得金币>& type) {
  type.field("金币获得", &获得金币::金币获得).field("速度", &获得金币::速度);
}

void 获得金币::fixedUpdate() {
  transform().rotate({0, 0, -速度});
}

void 获得金币::onTriggerEnter(qv::Collider& other) {
  if (!other.gameObject().compareTag("玩家"))
    return;
  if (金币获得) {
    const qv::Transform& where = 金币获得->transform();
    run().instantiate(*金币获得, where.position(), where.rotation());
  } else {
    minigame::reportOnce(*this, "pickup", "金币获得 is not set");
  }
  run().destroy(gameObject());
}
