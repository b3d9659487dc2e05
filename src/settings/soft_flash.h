#pragma once
// A full-screen flash (a death screen's red one): while "减少闪烁" is on it
// shows nothing each time it is switched on; the screen's slower changes
// around it stay.

#include "platform/core/run.h"

class 闪光 : public qv::Component {
  QV_TYPE(闪光)
 public:
  void onEnable() override;

 private:
  float authoredAlpha_ = -1;
};
