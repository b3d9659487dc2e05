#pragma once
// The cut-scene camera's clock: after 跳过时间 seconds, or at the skip
// button, the canvases and the player come back and it removes itself. The
// random attacker is held back from its first frame to its end, since the
// player it would turn is switched off meanwhile; at the end its flag goes
// back to what it was, unless something else changed it in between.

#include "common/fault.h"
#include "platform/core/run.h"

class 全局变量;

class 结束剧情 : public qv::Component {
  QV_TYPE(结束剧情)
 public:
  float 时间 = 0;
  float 跳过时间 = 0;  // cut-scene length, seconds
  qv::Ref<qv::GameObject> 画布1;
  qv::Ref<qv::GameObject> 画布2;
  qv::Ref<qv::GameObject> 玩家;

  void 提前跳过();

  void start() override;
  void update() override;

 private:
  void holdAttacks();
  void restoreAttacks();

  qv::Ref<全局变量> global_;
  bool attacksBefore_ = false;
  bool ended_ = false;
};
