#include "hostiles/tracking_follower.h"

#include "platform/animation/animator.h"
#include "platform/navigation/nav_mesh_agent.h"

QV_DEFINE_TYPE(追踪摄像机, "追踪摄像机", qv::Component)

void 追踪摄像机::reflect(qv::TypeBuilder<追踪摄像机>& type) {
  type.field("导航", &追踪摄像机::导航)
      .field("玩家", &追踪摄像机::玩家)
      .field("动画", &追踪摄像机::动画)
      .field("距离刹车", &追踪摄像机::距离刹车);
}

void 追踪摄像机::start() {
  导航 = getComponent<qv::NavMeshAgent>();
}

void 追踪摄像机::update() {
  if (!玩家) {
    common::reportMissing(*this, faults_, "玩家");
    return;
  }
  // The braking distance only drives the animation; the agent keeps the target.
  if (导航)
    导航->setDestination(玩家->position());
  const float d = qv::distance(transform().position(), 玩家->position());
  if (动画)
    动画->setBool(kWalking, d >= 距离刹车);
  // Its steps sound with its gait's walk, so only a figure that walks is heard.
  const bool heard = 动画 && d >= 距离刹车;
  sighting_.watch(*this, kBy, transform().position() + qv::Vec3{0, kHeadHeight, 0},
                  玩家->position(), kNoticeReach, heard ? kHearingReach : 0);
}
