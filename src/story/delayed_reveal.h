#pragma once
// Reveals a UI object with the sound on its own object once a delay of
// scaled time has passed since its first frame; once.

#include "common/fault.h"
#include "platform/core/run.h"

namespace qv {
class AudioSource;
}

class ui画布代码 : public qv::Component {
  QV_TYPE(ui画布代码)
 public:
  float sj = 0;             // seconds since the first frame
  float kaishishijian = 0;  // delay before the reveal, seconds
  bool shifouzhiing = false;
  qv::Ref<qv::GameObject> ui;
  qv::Ref<qv::AudioSource> shengying;

  void start() override;
  void update() override;

 private:
  void reveal();

  common::FaultMemo faults_;
};
