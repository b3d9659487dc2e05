#pragma once
// A short decaying jitter of the player's camera, raised by a hostile. The
// same factor damps the head-bob the run animation gives the camera pivot.

#include "platform/core/run.h"

class Shake : public qv::Component {
  QV_TYPE(Shake)
 public:
  float cameraShake = 5.0f;
  bool 攻击 = false;

  void start() override;
  void update() override;
  void lateUpdate() override;
  // The player's factor on the shake, from the preferences.
  void readSettings();

 private:
  void ShakeCamera();
  void dampHeadBob();

  float scale_ = 1;
  bool shaking_ = false;
  // The pivot's own place, from which the animation's bob is measured.
  qv::Vec3 pivotRest_;
};
