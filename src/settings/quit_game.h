#pragma once

#include "platform/core/run.h"

// A second quit button, under another name; it quits through the run as well.
class 退出游戏 : public qv::Component {
  QV_TYPE(退出游戏)
 public:
  void 退出游戏1();
};
