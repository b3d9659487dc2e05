#pragma once
// Whether its UI element is held down.

#include "platform/core/run.h"

class 按下检测 : public qv::Component {
  QV_TYPE(按下检测)
 public:
  bool b = false;

  void start() override;
  void onPointerDown(const qv::PointerEvent&) override;
  void onPointerUp(const qv::PointerEvent&) override;
};
