#pragma once
// The level's fixed place for the heads-up display, the backpack and the
// player lock. The lock is a plain switch: one release undoes any number of
// locks.

#include <string_view>

#include "platform/core/run.h"

// Held by reference only: the backpack lives in items, which sees player.
class 射线检测;

class 全局变量 : public qv::Component {
  QV_TYPE(全局变量)
 public:
  // The run's shared instance. Weak: reads as absent once its scene is
  // unloaded, and a new run starts without one.
  static qv::Ref<全局变量>& instance(qv::Run& run);

  qv::Ref<qv::GameObject> 画布;
  qv::Ref<射线检测> 背包;
  bool 玩家是否可被袭击者攻击 = false;

  static void 使玩家不可移动(qv::Run& run);
  static void 使玩家恢复移动(qv::Run& run);

  // The look switch `滑动.是否滑动` of the player's camera; the lock and
  // everything that pauses the look (documents, the keypad, the settings
  // canvas) write it only through here. `by` names the writer in reports.
  static void setLook(qv::Run& run, bool free, std::string_view by);

  void awake() override;

 private:
  static void setLock(qv::Run& run, bool free, const char* what);
};
