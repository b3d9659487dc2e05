#pragma once
// Sits in the ending: once the ending has begun the game counts as finished,
// and the title offers a new game instead of continuing the last level, and
// from then on the chapters reached.

#include "platform/core/run.h"

class 通关记录 : public qv::Component {
  QV_TYPE(通关记录)
 public:
  void start() override;
};
