#pragma once
// The level's fixed place for the heads-up display, the backpack and the
// player lock. The lock is a plain switch: one release undoes any number of
// locks.

#include "items/interaction_ray.h"
#include "platform/core/run.h"

class 全局变量 : public qv::Component {
  QV_TYPE(全局变量)
 public:
  // Weak: reads as absent once its scene is unloaded or its run has ended.
  static inline qv::Ref<全局变量> instance;

  qv::Ref<qv::GameObject> 画布;
  qv::Ref<射线检测> 背包;
  bool 玩家是否可被袭击者攻击 = false;

  // Components should pass their run; the plain forms use the shared
  // instance's run and do nothing when there is no instance.
  static void 使玩家不可移动();
  static void 使玩家恢复移动();
  static void 使玩家不可移动(qv::Run& run);
  static void 使玩家恢复移动(qv::Run& run);

  void awake() override;

 private:
  static void setLock(qv::Run& run, bool free, const char* what);
};

// The level's backpack: 背包 of the 全局变量 on the active object 玩家画布, or
// null when there is none.
射线检测* levelBackpack(const qv::Run& run);
