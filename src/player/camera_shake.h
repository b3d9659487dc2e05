#pragma once
// A short decaying jitter of the player's camera, raised by a hostile.

#include "platform/core/run.h"

class Shake : public qv::Component {
  QV_TYPE(Shake)
 public:
  float cameraShake = 5.0f;
  bool 攻击 = false;

  void update() override;

 private:
  void ShakeCamera();
};
