#pragma once
// A timed hand-over to a named scene: it loads in the background and is let
// in once more than `加载时间` seconds of physics steps have passed.

#include <string>

#include "platform/core/run.h"

class 异步加载时间版 : public qv::Component {
  QV_TYPE(异步加载时间版)
 public:
  float 时间 = 0;
  float 加载时间 = 0;
  std::string 场景;

  void start() override;
  void fixedUpdate() override;

 private:
  qv::Sequence 加载场景();
};
