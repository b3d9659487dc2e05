#pragma once
// The title screen: continue or plain new game by the save flag, and the
// actions of its buttons and two confirmation panels.

#include "common/fault.h"
#include "flow/save_flag.h"
#include "platform/core/run.h"

namespace qv {
class Text;
}

class 新游戏脚本 : public qv::Component {
  QV_TYPE(新游戏脚本)
 public:
  qv::Ref<新游戏全局判定> 存档判定数值;
  int 场景序号 = 0;
  qv::Ref<qv::GameObject> 继续按钮;
  qv::Ref<qv::GameObject> 原新游戏按钮;
  qv::Ref<qv::GameObject> 覆盖存档画布;
  qv::Ref<qv::GameObject> 教学关卡画布;
  int 教学关卡 = 0;
  qv::Ref<qv::GameObject> 此画布;
  // Where the save is: the name of the saved level, beside continue.
  qv::Ref<qv::Text> 存档位置;
  // Why the game came back here when a scene could not be loaded; its
  // object is shown only then.
  qv::Ref<qv::Text> 故障提示;
  // How the last run ended: what took the player, or the game finished; its
  // object is shown only then.
  qv::Ref<qv::Text> 结局提示;

  int 存档判定() const { return readSaveFlag(存档判定数值); }

  void start() override;
  void update() override;

  void 新游戏按钮主();
  void 新游戏按钮();
  void 进入教学();
  void 继续游戏按钮();
  void 有存档新游戏按钮();
  void 取消覆盖();
  void 取消教学关卡覆盖();

 private:
  void showSavedLevel();
  void showFallbackFault();
  void showLastEnding();
  void clearLastEnding();
  void show(const qv::Ref<qv::GameObject>& object, const char* field) {
    common::setActive(*this, object, field, true);
  }
  void hide(const qv::Ref<qv::GameObject>& object, const char* field) {
    common::setActive(*this, object, field, false);
  }
};
