/*
 * Adds the component types of the settings pages, quit buttons and small scene helpers to the
 * registry it is given. Systems such as Captions, QualityPresets and ReducedFlashing are not among
 * them; they join a run through their install functions.
 */
#include "settings/register_types.h"

#include "settings/auto_delete.h"
#include "settings/brightness_calibration.h"
#include "settings/collision_display.h"
#include "settings/drawing_board.h"
#include "settings/exit_game.h"
#include "settings/frame_rate_display.h"
#include "settings/highest_quality_only.h"
#include "settings/home_page.h"
#include "settings/key_binding_row.h"
#include "settings/left_handed_mirror.h"
#include "settings/orbit.h"
#include "settings/quality_material.h"
#include "settings/quit_game.h"
#include "settings/self_rotation.h"
#include "settings/setting_item.h"
#include "settings/settings_pages.h"
#include "settings/settings_panel.h"
#include "settings/settings_readout.h"
#include "settings/settings_tab.h"
#include "settings/soft_flash.h"
#include "settings/sound_caption.h"
#include "settings/timed_self_destruct.h"

// A new component here needs both its header above, since the template names the type, and its own
// add line.
void registerSettingsTypes(qv::Registry& registry) {
  registry.add<设置脚本>();
  registry.add<设置读数>();
  registry.add<音效字幕>();
  registry.add<设置项>();
  registry.add<设置分页>();
  registry.add<设置标签>();
  registry.add<按键绑定项>();
  registry.add<左手镜像>();
  registry.add<帧数显示>();
  // The two quit buttons are unrelated types, so each has an entry.
  registry.add<ExitGame>();
  registry.add<退出游戏>();
  registry.add<主页>();
  registry.add<初始化材质>();
  registry.add<初始高品质显示>();
  registry.add<自传>();
  registry.add<绕着著物体转>();
  registry.add<自动删除>();
  registry.add<自杀代码几秒后自杀>();
  registry.add<碰撞显示>();
  registry.add<画板>();
  registry.add<亮度校准>();
  registry.add<闪光>();
}
