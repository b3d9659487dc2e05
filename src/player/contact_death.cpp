#include "player/contact_death.h"

#include "platform/physics/physics_world.h"
#include "player/player_support.h"

QV_DEFINE_TYPE(触碰死亡, "触碰死亡", qv::Component)

void 触碰死亡::reflect(qv::TypeBuilder<触碰死亡>& type) {
  type.field("射线检测距离", &触碰死亡::射线检测距离)
      .field("玩家", &触碰死亡::玩家)
      .field("自身", &触碰死亡::自身)
      .field("死亡UI", &触碰死亡::死亡UI)
      .field("玩家画布", &触碰死亡::玩家画布);
}

void 触碰死亡::start() {
  if (qv::GameObject* p = run().find("角色"))
    玩家 = &p->transform();
  physics_ = run().system<qv::PhysicsWorld>();
}

void 触碰死亡::update() {
  if (!玩家) {
    player::reportOnce(*this, faults_, "玩家", "no object 角色");
    return;
  }
  const float d = qv::distance(transform().position(), 玩家->position());
  if (!(d < 射线检测距离))
    return;
  if (!自身 || !physics_) {
    player::reportOnce(*this, faults_, "自身", 自身 ? "no physics world" : "自身 is not set");
    return;
  }
  自身->lookAt(玩家->position());
  if (!physics_->raycast(自身->position(), 自身->forward()))
    return;
  if (玩家画布)
    玩家画布->setActive(false);
  if (死亡UI)
    player::openDeathScreen(*死亡UI, "contact");
  else
    player::reportOnce(*this, faults_, "死亡UI", "死亡UI is not set");
}
