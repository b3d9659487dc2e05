/*
 * Hands the hostile component types to the registry in one call. A new component needs its header
 * included above and its own add line below.
 */
#include "hostiles/register_types.h"

#include "hostiles/glide_follower.h"
#include "hostiles/monster.h"
#include "hostiles/quit_scare.h"
#include "hostiles/random_attacker.h"
#include "hostiles/skin_stealer.h"
#include "hostiles/survivor.h"
#include "hostiles/tracking_follower.h"
#include "hostiles/tv_level_switch.h"
#include "hostiles/tv_watcher.h"

void registerHostilesTypes(qv::Registry& registry) {
  registry.add<怪>();
  registry.add<随机袭击模式>();
  registry.add<求生者代码>();
  registry.add<切皮者代码>();
  registry.add<电视巡逻>();
  registry.add<追踪摄像机>();
  registry.add<跟踪角色>();
  registry.add<电视关卡临时脚本>();
  registry.add<惊吓退出>();
}
