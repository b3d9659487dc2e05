/*
 * Enters the item components in the registry it is given, one add per class. The classes are known
 * here through the headers included above, so a new item component needs both its header there and
 * a line of its own here.
 */
#include "items/register_types.h"

#include "items/arcade_cabinet.h"
#include "items/document_view.h"
#include "items/elevator_code.h"
#include "items/elevator_refuel.h"
#include "items/interaction_ray.h"
#include "items/item_presence.h"
#include "items/key_door_trigger.h"
#include "items/key_holder.h"
#include "items/ladder_count.h"
#include "items/notebook.h"
#include "items/paper_drag.h"
#include "items/password_door_settings.h"
#include "items/vending_machine.h"

void registerItemsTypes(qv::Registry& registry) {
  registry.add<射线检测>();
  registry.add<门触发器需要的钥匙>();
  registry.add<钥匙器>();
  registry.add<密码门设置>();
  registry.add<文档查看>();
  registry.add<纸质拖动>();
  registry.add<梯子数量>();
  registry.add<物品存在>();
  registry.add<售卖机>();
  registry.add<电梯代码>();
  registry.add<电梯加油>();
  registry.add<游戏机代码>();
  registry.add<笔记本>();
}
