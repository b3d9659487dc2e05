#pragma once
// A timed cut-scene: the next scene after `CGtime` seconds, or at once on skip.

#include "platform/core/run.h"

class CG转场 : public qv::Component {
  QV_TYPE(CG转场)
 public:
  int CGtime = 0;
  int 场景序号 = 0;
  float tim = 0;

  void start() override;
  void update() override;

  void 跳过();
};
