#include "items/vending_machine.h"

#include "common/fault.h"
#include "items/interaction_ray.h"
#include "items/item_presence.h"
#include "player/global_references.h"

QV_DEFINE_TYPE(售卖机, "售卖机", qv::Component)

void 售卖机::reflect(qv::TypeBuilder<售卖机>& type) {
  type.field("投币按钮", &售卖机::投币按钮)
      .field("油桶", &售卖机::油桶)
      .field("售卖界面", &售卖机::售卖界面)
      .field("qingko", &售卖机::qingko)
      .field("出货物品编号", &售卖机::出货物品编号)
      .action("点击投币按钮", &售卖机::点击投币按钮)
      .action("关闭售卖界面", &售卖机::关闭售卖界面)
      .executionOrder(kExecutionOrder);
}

void 售卖机::start() {
  if (出货物品编号 < 0 || !qingko || !qingko->presenceFlag(出货物品编号, *this))
    return;
  if (!canTaken())
    common::setActive(*this, 油桶, "油桶", true);
}

// A can already picked up is left inactive rather than shown for the frame
// its own presence takes to remove it.
bool 售卖机::canTaken() const {
  const 物品存在* presence = 油桶 ? 油桶->getComponent<物品存在>() : nullptr;
  return presence && qingko->presenceFlag(presence->物品编号, *this);
}

void 售卖机::开启售卖界面(bool 检测) {
  common::setActive(*this, 售卖界面, "售卖界面", true);
  common::setActive(*this, 投币按钮, "投币按钮", 检测);
}

// Takes one coin and nothing else: the rest of the backpack (keys, fuel,
// almond water) is the player's to keep.
void 售卖机::点击投币按钮() {
  if (!qingko) {
    common::reportFault(*this, "qingko", "qingko (the backpack) is not set: no coin to take");
    return;
  }
  int coin = qingko->entryOf(射线检测::kArcadeCoin);
  if (coin < 0 || !qingko->useOneAt(coin))
    return;
  common::setActive(*this, 油桶, "油桶", true);
  common::setActive(*this, 投币按钮, "投币按钮", false);
  if (出货物品编号 >= 0)
    qingko->setPresenceFlag(出货物品编号, *this);
}

void 售卖机::关闭售卖界面() {
  全局变量::使玩家恢复移动(run());
  common::setActive(*this, 售卖界面, "售卖界面", false);
}
