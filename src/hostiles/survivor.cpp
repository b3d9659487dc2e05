/*
 * Wanders by drawing a mode, how long it lasts and a target point, then drawing again when the
 * time is up. The animator flags change only with a draw, while the agent gets its destination in
 * each update. A draw must therefore come before 引用到动画(), which reads the mode just drawn.
 */
#include "hostiles/survivor.h"

#include "common/screen.h"
#include "platform/animation/animator.h"
#include "platform/navigation/nav_mesh_agent.h"

QV_DEFINE_TYPE(求生者代码, "求生者代码", qv::Component)

void 求生者代码::reflect(qv::TypeBuilder<求生者代码>& type) {
  type.field("随机值", &求生者代码::随机值)
      .field("时间", &求生者代码::时间)
      .field("随机时间", &求生者代码::随机时间)
      .field("最小随机时间", &求生者代码::最小随机时间)
      .field("最大随机时间", &求生者代码::最大随机时间)
      .field("导航", &求生者代码::导航)
      .field("动画", &求生者代码::动画)
      .field("位置", &求生者代码::位置)
      .field("位置信息1", &求生者代码::位置信息1)
      .field("位置信息2", &求生者代码::位置信息2);
}

void 求生者代码::start() {
  随机时间 = 0;
  随机值 = 0;
  drawMode();
  导航 = getComponent<qv::NavMeshAgent>();
  引用到动画();
}

void 求生者代码::update() {
  if (common::holdsForDeath(*this, 导航.get(), stoppedForDeath_))
    return;
  时间 += run().time().deltaTime;
  if (时间 >= 随机时间) {
    时间 = 0;
    drawMode();
    引用到动画();
  }
  具体模式具体判断();
}

// The order of the draws is part of what a seed reproduces.
void 求生者代码::drawMode() {
  qv::Random& random = run().random();
  随机值 = random.range(0, int(kModeCount));
  随机时间 = random.range(最小随机时间, 最大随机时间);
  if (!位置信息1 || !位置信息2) {
    common::reportMissing(*this, faults_, 位置信息1 ? "位置信息2" : "位置信息1");
    // Mode and duration are already drawn by now; only 位置 keeps its former value.
    return;
  }
  // The two markers are opposite corners of a rectangle: with x at 0 and 10, the target's x falls
  // between them. Their heights are ignored.
  const qv::Vec3 a = 位置信息1->position(), b = 位置信息2->position();
  const float x = random.range(a.x, b.x);
  const float z = random.range(a.z, b.z);
  位置 = {x, 0, z};
}

void 求生者代码::引用到动画() {
  if (!动画) {
    common::reportMissing(*this, faults_, "动画");
    return;
  }
  switch (随机值) {
    case kStand:
      动画->setBool(kWalking, false);
      动画->setBool(kOtherPose, false);
      break;
    case kWalk:
      动画->setBool(kWalking, true);
      动画->setBool(kOtherPose, false);
      break;
    case kStandOther:
      // The walking flag keeps what the mode before set.
      动画->setBool(kOtherPose, true);
      break;
    default:
      break;
  }
}

void 求生者代码::具体模式具体判断() {
  if (!导航)
    return;
  if (随机值 == kWalk)
    导航->setDestination(位置);
  else
    导航->setDestination(transform().position());
}
