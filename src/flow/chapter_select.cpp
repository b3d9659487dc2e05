/*
 * Decides which chapters the title offers and turns a chosen one into the current save. A
 * chapter's button is shown only while the save store has a copy for its level, and the way into
 * the panel also needs a finished game. Starting a chapter adopts its copy first and only then
 * raises the save flag and requests the scene, so a copy that cannot be read leaves both alone.
 */
#include "flow/chapter_select.h"

#include <string>

#include "common/fault.h"
#include "common/keys.h"
#include "common/scene_requests.h"
#include "common/stores.h"
#include "platform/storage/save_store.h"
#include "platform/ui/text.h"

QV_DEFINE_TYPE(章节选择, "章节选择", qv::Component)

void 章节选择::reflect(qv::TypeBuilder<章节选择>& type) {
  type.field("存档判定数值", &章节选择::存档判定数值)
      .field("场景序号", &章节选择::场景序号)
      .field("章节列表", &章节选择::章节列表)
      .field("章节入口", &章节选择::章节入口)
      .field("章节画布", &章节选择::章节画布)
      .field("此画布", &章节选择::此画布)
      .field("覆盖提醒", &章节选择::覆盖提醒)
      .field("故障提示", &章节选择::故障提示)
      .action("打开章节", &章节选择::打开章节)
      .action("关闭章节", &章节选择::关闭章节);
}

namespace {

bool finishedOnce(qv::Run& run) {
  // Either record is enough: starting a chapter empties kLastEnding, while kEverFinished keeps the
  // entry open afterwards.
  return common::preference(run, prefs::kEverFinished) == 1 ||
         common::preference(run, prefs::kLastEnding) == prefs::kGameFinished;
}

}  // namespace

void 章节选择::start() {
  bool any = false;
  for (const qv::Ref<章节>& chapter : 章节列表) {
    if (!chapter)
      continue;
    const bool shown = reached(*chapter);
    chapter->gameObject().setActive(shown);
    any = any || shown;
  }
  common::setActive(*this, 章节入口, "章节入口", any && finishedOnce(run()));
}

bool 章节选择::reached(const 章节& chapter) const {
  const qv::SaveStore* store = run().system<qv::SaveStore>();
  return store && store->hasCopy(saveFile::chapterFile(chapter.关卡));
}

void 章节选择::打开章节() {
  common::setActive(*this, 此画布, "此画布", false);
  common::setActive(*this, 章节画布, "章节画布", true);
  common::setActive(*this, 覆盖提醒, "覆盖提醒", 存档判定() == 1);
}

void 章节选择::关闭章节() {
  common::setActive(*this, 章节画布, "章节画布", false);
  common::setActive(*this, 此画布, "此画布", true);
}

// The why (a path, a parse error) is the log's; the player is told what matters.
void 章节选择::showFault() {
  if (!故障提示)
    return;
  故障提示->gameObject().setActive(true);
  故障提示->text = "这一章的存档读不出来，原因写在日志里。你的存档没有改动。";
}

void 章节选择::startChapter(章节& chapter) {
  qv::SaveStore* store = common::saveStore(*this);
  if (!store)
    return;
  std::string why;
  if (!store->adoptCopy(saveFile::chapterFile(chapter.关卡), why)) {
    run().log().error("chapter " + std::to_string(chapter.关卡) + ": " + why);
    showFault();
    // The unreadable chapter cannot be pressed again until start next looks for its copy.
    chapter.gameObject().setActive(false);
    return;
  }
  // Raised before the scene request, because with the flag at 0 the loading scene would choose the
  // level for a game without save.
  if (存档判定数值)
    存档判定数值->是否有存档 = 1;
  // A game under way again: the next title offers to continue it.
  if (!common::preference(run(), prefs::kLastEnding).empty())
    common::setPreference(*this, prefs::kLastEnding, "");
  common::loadScene(*this, 场景序号);
}
