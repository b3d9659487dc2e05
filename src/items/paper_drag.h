#pragma once
// On the page of the paper view: one finger turns it in two axes, each
// frame's finger travel weighted by that frame's time.

#include "platform/core/run.h"
#include "platform/input/touch.h"

namespace qv {
class InputSystem;
}

class 纸质拖动 : public qv::Component {
  QV_TYPE(纸质拖动)
 public:
  int yi = 0;
  float _lingmd = 4;  // degrees per pixel per second
  // Touch records are not content: kept, never registered, never read.
  qv::Touch OldTouch1{};   // "_OldTouch1"
  qv::Touch OldTouch2{};   // "_OldTouch2"
  float xo1 = 0;           // pitch, degrees
  float xo2 = 0;           // yaw, degrees
  qv::Vec2 M_Screenpos{};  // registered as "_M_Screenpos"
  bool ab = false;

  void 归零();

  void start() override;
  void update() override;

 private:
  qv::InputSystem* input_ = nullptr;
};
