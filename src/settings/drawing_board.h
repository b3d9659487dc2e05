#pragma once

#include "platform/core/run.h"

// A button action: the drawing board opens in place of the main picture,
// with the front end's click sound.
class 画板 : public qv::Component {
  QV_TYPE(画板)
 public:
  qv::Ref<qv::GameObject> 画版;
  qv::Ref<qv::GameObject> 主画;

  void onl();
};
