#pragma once
// A figure that idles and strolls: at random intervals it stands, walks to a
// random point of a rectangle, or stands with its second animation on.

#include <string_view>
#include "common/fault.h"

#include "platform/core/run.h"

namespace qv {
class Animator;
class NavMeshAgent;
}  // namespace qv

class 求生者代码 : public qv::Component {
  QV_TYPE(求生者代码)
 public:
  enum Mode { kStand = 0, kWalk = 1, kStandOther = 2, kModeCount = 3 };
  // The animator bools the modes set.
  static constexpr std::string_view kWalking = "qqq";
  static constexpr std::string_view kOtherPose = "ddd";

  int 随机值 = 0;  // the current mode
  float 时间 = 0;
  float 随机时间 = 0;  // length of the current mode, seconds
  float 最小随机时间 = 0;
  float 最大随机时间 = 0;
  qv::Ref<qv::NavMeshAgent> 导航;
  qv::Ref<qv::Animator> 动画;
  qv::Vec3 位置{};  // the wander point, at height 0
  qv::Ref<qv::Transform> 位置信息1;
  qv::Ref<qv::Transform> 位置信息2;

  void start() override;
  void update() override;

 private:
  bool stoppedForDeath_ = false;  // its agent stopped while a death screen is up
  void drawMode();
  void 引用到动画();
  void 具体模式具体判断();

  common::FaultMemo faults_;
};
