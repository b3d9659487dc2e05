/*
 * Adds each flow type to the registry once, so that the app can register them all through a single
 * call. A new flow type needs both its header and its own line here.
 */
#include "flow/register_types.h"

#include "flow/area_save.h"
#include "flow/async_scene_loading.h"
#include "flow/async_timed_loading.h"
#include "flow/auto_skip_on_time.h"
#include "flow/chapter.h"
#include "flow/chapter_select.h"
#include "flow/cutscene_transition.h"
#include "flow/death_save_reload.h"
#include "flow/game_finished_record.h"
#include "flow/new_game_script.h"
#include "flow/save_fault_notice.h"
#include "flow/save_flag.h"
#include "flow/save_loading_manager.h"
#include "flow/scene_loading.h"
#include "flow/scene_switch.h"
#include "flow/tv_cutscene_transition.h"

void registerFlowTypes(qv::Registry& registry) {
  // The save flag is an asset rather than a component, yet it is registered in the same way.
  registry.add<新游戏全局判定>();
  registry.add<新游戏脚本>();
  registry.add<通关记录>();
  registry.add<章节>();
  registry.add<章节选择>();
  registry.add<存档故障提示>();
  registry.add<场景加载>();
  registry.add<时间一到自动跳过>();
  registry.add<异步加载场景>();
  registry.add<异步加载时间版>();
  registry.add<CG转场>();
  registry.add<场景转换>();
  registry.add<电视临时CG转>();
  registry.add<区域保存>();
  registry.add<加载存档管理器>();
  registry.add<死亡载入存档>();
}
