/*
 * Watches the level's presence flags each frame and destroys its own object once the flag at its
 * number is set.
 */
#include "items/item_presence.h"

#include "common/fault.h"
#include "items/interaction_ray.h"
#include "player/global_references.h"

QV_DEFINE_TYPE(物品存在, "物品存在", qv::Component)

void 物品存在::reflect(qv::TypeBuilder<物品存在>& type) {
  type.field("物品编号", &物品存在::物品编号).field("背包", &物品存在::背包);
}

void 物品存在::start() {
  射线检测* backpack = levelBackpack(run());
  if (!backpack) {
    common::reportFault(*this, "背包", "no 全局变量 with its 背包 on 玩家画布: the pick-up stays");
    return;
  }
  背包 = backpack;
}

void 物品存在::update() {
  if (!背包)
    return;
  const std::vector<bool>& flags = 背包->可拾取物品存在判定;
  if (物品编号 < 0 || std::size_t(物品编号) >= flags.size()) {
    // The number is out of range here, so presenceFlag is called for its report alone, and
    // reported_ limits that to one call.
    if (!reported_)
      背包->presenceFlag(物品编号, *this);  // reports the fault
    reported_ = true;
    return;
  }
  if (flags[std::size_t(物品编号)])
    run().destroyImmediate(gameObject());
}
