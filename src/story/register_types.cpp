/*
 * Hands the story component types to the registry in one call. A further story component needs its
 * include and its own line here before this call registers it.
 */
#include "story/register_types.h"

#include "story/area_subtitle.h"
#include "story/cutscene_end.h"
#include "story/cutscene_trigger.h"
#include "story/delayed_reveal.h"
#include "story/hiding_images.h"
#include "story/random_tip.h"
#include "story/scene_story.h"
#include "story/story_trigger.h"
#include "story/task_system.h"

void registerStoryTypes(qv::Registry& registry) {
  registry.add<任务系统>();
  registry.add<区域字幕>();
  registry.add<随机小提示>();
  registry.add<判断是否颖仓>();
  registry.add<ui画布代码>();
  registry.add<剧情检测>();
  registry.add<场景中的剧情>();
  registry.add<触发器脚本>();
  registry.add<结束剧情>();
}
