#pragma once
// A button that loads a configured scene.

#include "platform/core/run.h"

class 场景转换 : public qv::Component {
  QV_TYPE(场景转换)
 public:
  int 场景序号 = 0;

  void onload();
};
