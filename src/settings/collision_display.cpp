/*
 * Sets the effect object to one configured active state when a collider tagged as the player
 * enters the trigger. An unassigned effect is reported, not touched.
 */
#include "settings/collision_display.h"

#include "common/fault.h"
#include "common/names.h"
#include "platform/physics/collider.h"

QV_DEFINE_TYPE(碰撞显示, "碰撞显示", qv::Component)

void 碰撞显示::reflect(qv::TypeBuilder<碰撞显示>& type) {
  type.field("特效", &碰撞显示::特效).field("关闭与显示", &碰撞显示::关闭与显示);
}

void 碰撞显示::onTriggerEnter(qv::Collider& other) {
  if (!other.gameObject().compareTag(tags::kPlayer))
    return;
  if (!特效) {
    common::reportMissing(*this, "特效");
    return;
  }
  if (特效->activeSelf() != 关闭与显示)
    特效->setActive(关闭与显示);
}
