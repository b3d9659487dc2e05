#pragma once
// A figure that follows a target over the navigation mesh, walking while
// it is at least the braking distance away.

#include <string_view>

#include "common/fault.h"
#include "common/threat.h"
#include "platform/core/run.h"

namespace qv {
class Animator;
class NavMeshAgent;
}  // namespace qv

class 追踪摄像机 : public qv::Component {
  QV_TYPE(追踪摄像机)
 public:
  // The animator bool that says it walks.
  static constexpr std::string_view kWalking = "qqq";
  static constexpr const char* kBy = "follower";
  // How far a player makes out its grey shape in the level's dim light, and
  // the height of its head.
  static constexpr float kNoticeReach = 8.0f;
  static constexpr float kHeadHeight = 1.7f;
  // Its steps, while its gait walks, carry round a corner this far.
  static constexpr float kHearingReach = 5.0f;

  qv::Ref<qv::NavMeshAgent> 导航;
  qv::Ref<qv::Transform> 玩家;  // the target
  qv::Ref<qv::Animator> 动画;   // optional
  float 距离刹车 = 0;           // braking distance, metres

  void start() override;
  void update() override;

 private:
  common::FaultMemo faults_;
  common::ThreatSighting sighting_;
};
