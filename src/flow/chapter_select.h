#pragma once
// The title's chapter select of a finished game: the levels reached, each
// started at its first save point with what the player carried there.

#include <vector>

#include "flow/chapter.h"
#include "flow/save_flag.h"
#include "platform/core/run.h"

namespace qv {
class Text;
}

class 章节选择 : public qv::Component {
  QV_TYPE(章节选择)
 public:
  qv::Ref<新游戏全局判定> 存档判定数值;
  int 场景序号 = 0;  // the loading scene, which goes on to the saved level
  std::vector<qv::Ref<章节>> 章节列表;
  // Shown on the main panel once the game was finished and a level reached.
  qv::Ref<qv::GameObject> 章节入口;
  qv::Ref<qv::GameObject> 章节画布;
  qv::Ref<qv::GameObject> 此画布;
  // Shown on the panel while there is a save a chapter would replace.
  qv::Ref<qv::GameObject> 覆盖提醒;
  // Why a chapter could not start; its object is shown only then.
  qv::Ref<qv::Text> 故障提示;

  int 存档判定() const { return readSaveFlag(存档判定数值); }

  void start() override;

  void 打开章节();
  void 关闭章节();
  // The chapter's copy becomes the save in memory, then the loading scene
  // takes the player to it. The save on disk is replaced only when a save
  // point saves.
  void startChapter(章节& chapter);

 private:
  bool reached(const 章节& chapter) const;
  void showFault();
};
