#pragma once
// A short decaying jitter of the player's camera, raised by a hostile.

#include "platform/core/run.h"

class Shake : public qv::Component {
  QV_TYPE(Shake)
 public:
  float cameraShake = 5.0f;
  bool 攻击 = false;

  void start() override;
  void update() override;
  // The player's factor on the shake, from the preferences.
  void readSettings();

 private:
  void ShakeCamera();

  float scale_ = 1;
  bool shaking_ = false;
};
