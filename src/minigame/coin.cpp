/*
 * Spins a coin by a fixed angle per physics step; when the player enters its trigger, it places a
 * copy of the pickup object and destroys the coin.
 */
#include "minigame/coin.h"

#include "common/fault.h"
#include "common/names.h"
#include "platform/physics/collider.h"

QV_DEFINE_TYPE(获得金币, "获得金币", qv::Component)

void 获得金币::reflect(qv::TypeBuilder<获得金币>& type) {
  type.field("金币获得", &获得金币::金币获得).field("速度", &获得金币::速度);
}

void 获得金币::fixedUpdate() {
  transform().rotate({0, 0, -速度});
}

void 获得金币::onTriggerEnter(qv::Collider& other) {
  if (!other.gameObject().compareTag(tags::kPlayer))
    return;
  if (金币获得) {
    const qv::Transform& where = 金币获得->transform();
    run().instantiate(*金币获得, where.position(), where.rotation());
  } else {
    common::reportMissing(*this, "金币获得");
  }
  // Outside the branch, so a coin without a pickup object can still be taken.
  run().destroy(gameObject());
}
