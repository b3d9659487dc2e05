/*
 * Opens the death screen while the player is nearer than 射线检测距离 and the sight ray hits. start()
 * looks the player up by path and keeps the field's value if none is found; update() casts the ray
 * only once the distance test has passed.
 */
#include "player/contact_death.h"

#include "common/fault.h"
#include "common/names.h"
#include "common/screen.h"
#include "common/sight.h"

QV_DEFINE_TYPE(触碰死亡, "触碰死亡", qv::Component)

void 触碰死亡::reflect(qv::TypeBuilder<触碰死亡>& type) {
  type.field("射线检测距离", &触碰死亡::射线检测距离)
      .field("玩家", &触碰死亡::玩家)
      .field("自身", &触碰死亡::自身)
      .field("死亡UI", &触碰死亡::死亡UI)
      .field("玩家画布", &触碰死亡::玩家画布);
}

void 触碰死亡::start() {
  if (qv::GameObject* p = run().find(names::kPlayer))
    玩家 = &p->transform();
}

void 触碰死亡::update() {
  if (!玩家) {
    common::reportFault(*this, faults_, "玩家", "no object 角色");
    return;
  }
  const float d = qv::distance(transform().position(), 玩家->position());
  // The negated comparison also treats a NaN distance as out of range. A distance equal to the
  // range does not count, so the default range of 0 never triggers.
  if (!(d < 射线检测距离))
    return;
  if (!自身) {
    common::reportMissing(*this, faults_, "自身");
    return;
  }
  if (!common::sightRayHits(*this, *自身, 玩家->position()))
    return;
  if (玩家画布)
    玩家画布->setActive(false);
  if (死亡UI)
    common::openDeathScreen(*死亡UI, "contact");
  else
    common::reportMissing(*this, faults_, "死亡UI");
}
