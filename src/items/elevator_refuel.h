#pragma once
// The elevator that runs once the fuel can is brought: its start plays its
// sound, switches its animation on and, 9 seconds later, loads the destination.

#include <string>

#include "platform/core/run.h"

namespace qv {
class Animator;
class AudioSource;
}  // namespace qv

class 电梯加油 : public qv::Component {
  QV_TYPE(电梯加油)
 public:
  std::string 到达的场景;
  qv::Ref<qv::Animator> 动画;

  void 启动();

  void start() override;

 private:
  static constexpr double kRideSeconds = 9.0;

  qv::Sequence 切换场景();

  qv::Ref<qv::AudioSource> audio_;
};
