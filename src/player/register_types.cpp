/*
 * Adds the player's component types to the caller's registry, one template call for each class. It
 * keeps no state of its own, so its effect lies wholly in the registry passed in. A new player
 * component takes an include above and an add call below.
 */
#include "player/register_types.h"

#include "player/camera_shake.h"
#include "player/contact_death.h"
#include "player/death_camera.h"
#include "player/first_person_movement.h"
#include "player/global_references.h"
#include "player/hiding_panel.h"
#include "player/player_canvas_settings.h"
#include "player/press_detector.h"
#include "player/rigidbody_movement.h"
#include "player/run_and_sanity.h"
#include "player/sanity_drain.h"
#include "player/stamina.h"
#include "player/third_person_movement.h"
#include "player/touch_look.h"

void registerPlayerTypes(qv::Registry& registry) {
  registry.add<移动>();
  registry.add<按下检测>();
  registry.add<滑动>();
  registry.add<全局变量>();
  registry.add<玩家画布设置>();
  registry.add<跑步脚本>();
  registry.add<san值逻辑>();
  registry.add<跑步和san值组件>();
  registry.add<躲藏系统>();
  registry.add<死亡摄像机>();
  registry.add<触碰死亡>();
  registry.add<移动第二人称>();
  registry.add<移动代码>();
  registry.add<Shake>();
}
