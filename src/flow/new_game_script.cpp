/*
 * Runs the title screen from two stored facts: the save flag and the record of how the last run
 * ended. On start the ending is handled first, since a finished game lowers the flag, and the
 * saved level is named only while the flag still reads 1. From then on the flag picks, frame by
 * frame, between continue and the plain new game button. The button actions either swap panels or
 * request a scene.
 */
#include "flow/new_game_script.h"

#include <string>

#include "common/keys.h"
#include "common/scene_requests.h"
#include "common/stores.h"
#include "platform/scene/scene_manager.h"
#include "platform/storage/save_store.h"
#include "platform/ui/text.h"

QV_DEFINE_TYPE(新游戏脚本, "新游戏脚本", qv::Component)

void 新游戏脚本::reflect(qv::TypeBuilder<新游戏脚本>& type) {
  type.field("存档判定数值", &新游戏脚本::存档判定数值)
      .field("场景序号", &新游戏脚本::场景序号)
      .field("继续按钮", &新游戏脚本::继续按钮)
      .field("原新游戏按钮", &新游戏脚本::原新游戏按钮)
      .field("覆盖存档画布", &新游戏脚本::覆盖存档画布)
      .field("教学关卡画布", &新游戏脚本::教学关卡画布)
      .field("教学关卡", &新游戏脚本::教学关卡)
      .field("此画布", &新游戏脚本::此画布)
      .field("存档位置", &新游戏脚本::存档位置)
      .field("故障提示", &新游戏脚本::故障提示)
      .field("结局提示", &新游戏脚本::结局提示)
      .action("新游戏按钮主", &新游戏脚本::新游戏按钮主)
      .action("新游戏按钮", &新游戏脚本::新游戏按钮)
      .action("进入教学", &新游戏脚本::进入教学)
      .action("继续游戏按钮", &新游戏脚本::继续游戏按钮)
      .action("有存档新游戏按钮", &新游戏脚本::有存档新游戏按钮)
      .action("取消覆盖", &新游戏脚本::取消覆盖)
      .action("取消教学关卡覆盖", &新游戏脚本::取消教学关卡覆盖);
}

namespace {

// What the title says after a run that a hostile ended, with and without a
// save to go back to.
struct TakenLine {
  std::string_view by;
  const char* withSave;
  const char* withoutSave;
};

constexpr TakenLine kTakenLines[] = {
    {prefs::kTakenByAttacker, "上一次，袭击者扑到了你的脸上。\n你可以从最后的存档继续。",
     "上一次，袭击者扑到了你的脸上。"},
    {prefs::kTakenBySkinStealer, "上一次，那个装成工人的东西碰到了你。\n你可以从最后的存档继续。",
     "上一次，那个装成工人的东西碰到了你。"},
};

}  // namespace

void 新游戏脚本::start() {
  // Has to run before showSavedLevel, which reads the flag this may lower. The other way round, a
  // finished game would still name its last level as a place to continue from.
  showLastEnding();
  showSavedLevel();
  showFallbackFault();
}

void 新游戏脚本::showLastEnding() {
  const std::string ending = common::preference(run(), prefs::kLastEnding);
  // A finished game has nothing left to continue: its last save is the TV
  // level. The title offers a new game instead.
  if (ending == prefs::kGameFinished && 存档判定数值)
    存档判定数值->是否有存档 = 0;
  if (!结局提示)
    return;
  std::string line;
  if (ending == prefs::kGameFinished)
    line = "你走出去了。\n要再走一遍，就开始新游戏。";
  for (const TakenLine& taken : kTakenLines) {
    if (ending == taken.by)
      line = 存档判定() == 1 ? taken.withSave : taken.withoutSave;
  }
  // No ending, or one that matches none of the cases above, leaves the line empty and so hides the
  // object.
  结局提示->gameObject().setActive(!line.empty());
  结局提示->text = line;
}

void 新游戏脚本::clearLastEnding() {
  if (!common::preference(run(), prefs::kLastEnding).empty())
    common::setPreference(*this, prefs::kLastEnding, "");
}

void 新游戏脚本::showSavedLevel() {
  if (!存档位置 || 存档判定() != 1)
    return;
  qv::SaveStore* store = common::saveStore(*this);
  qv::SceneManager* scenes = common::sceneManager(*this);
  std::optional<int> saved = store ? store->loadInt(saveFile::kSceneIndex) : std::nullopt;
  if (!saved || !scenes)
    return;
  const qv::BuildList& build = scenes->content().buildList();
  // The index comes from the save and may not exist in this build, so it is checked before it is
  // used as a subscript. A saved 12 that the list does not contain is shown as that number.
  存档位置->text = build.contains(*saved)
                       ? build.scenes[std::size_t(*saved)]
                       : "存档的关卡不存在（编号 " + std::to_string(*saved) + "）";
}

void 新游戏脚本::showFallbackFault() {
  qv::SceneManager* scenes = common::sceneManager(*this);
  if (!故障提示 || !scenes)
    return;
  const std::string& fault = scenes->fallbackFault();
  故障提示->gameObject().setActive(!fault.empty());
  if (!fault.empty())
    故障提示->text = "无法载入场景，已回到标题（" + fault + "）";
}

// Every frame, so a scene authored the other way round is put right at once.
void 新游戏脚本::update() {
  // A flag other than 0 or 1 leaves both buttons as they are.
  if (存档判定() == 0) {
    hide(继续按钮, "继续按钮");
    show(原新游戏按钮, "原新游戏按钮");
  }
  if (存档判定() == 1) {
    show(继续按钮, "继续按钮");
    hide(原新游戏按钮, "原新游戏按钮");
  }
}

void 新游戏脚本::新游戏按钮主() {
  hide(此画布, "此画布");
  show(教学关卡画布, "教学关卡画布");
}

void 新游戏脚本::新游戏按钮() {
  // A finished ending left in place would make the next title lower the flag again and hide
  // continue, although the new run may have saved by then.
  clearLastEnding();
  if (qv::SaveStore* store = common::saveStore(*this))
    store->deleteFile(saveFile::kName);
  // File and flag go together: a flag still at 1 would send its readers to a save that is gone.
  if (存档判定数值)
    存档判定数值->是否有存档 = 0;
  common::loadScene(*this, 场景序号);
}

// Unlike 新游戏按钮, this leaves the save file, the flag and the last ending untouched.
void 新游戏脚本::进入教学() {
  common::loadScene(*this, 教学关卡);
}

void 新游戏脚本::继续游戏按钮() {
  clearLastEnding();
  // The same scene as for a new game; what differs is that the save and its flag are still there.
  common::loadScene(*this, 场景序号);
}

void 新游戏脚本::有存档新游戏按钮() {
  hide(此画布, "此画布");
  show(覆盖存档画布, "覆盖存档画布");
}

void 新游戏脚本::取消覆盖() {
  show(此画布, "此画布");
  hide(覆盖存档画布, "覆盖存档画布");
}

void 新游戏脚本::取消教学关卡覆盖() {
  show(此画布, "此画布");
  hide(教学关卡画布, "教学关卡画布");
}
