#pragma once
// One chapter's button on the title's chapter select: the level it starts.

#include "platform/core/run.h"

class 章节 : public qv::Component {
  QV_TYPE(章节)
 public:
  int 关卡 = 0;  // build index

  void 开始章节();
};
