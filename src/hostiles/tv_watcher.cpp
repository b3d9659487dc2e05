/*
 * Runs one cycle on two clocks: a random wait, then the time shown. Past the grace, a frame that
 * finds the player unhidden ends in the catch; otherwise the appearance runs on until leaving
 * restarts the cycle. A death hold stops both clocks.
 */
#include "hostiles/tv_watcher.h"

#include "common/screen.h"
#include "common/threat.h"
#include "player/hiding_panel.h"

QV_DEFINE_TYPE(电视巡逻, "电视巡逻", qv::Component)

void 电视巡逻::reflect(qv::TypeBuilder<电视巡逻>& type) {
  type.field("出现时间", &电视巡逻::出现时间)
      .field("位置", &电视巡逻::位置)
      .field("最小出现时间", &电视巡逻::最小出现时间)
      .field("最大出现时间", &电视巡逻::最大出现时间)
      .field("随机值", &电视巡逻::随机值)
      .field("时间", &电视巡逻::时间)
      .field("管理", &电视巡逻::管理)
      .field("涂脸", &电视巡逻::涂脸)
      .field("玩家", &电视巡逻::玩家);
}

void 电视巡逻::start() {
  随机值 = 0;
  drawDelay();
}

void 电视巡逻::update() {
  if (common::holdsForDeath(*this))
    return;
  const float dt = run().time().deltaTime;
  时间 += dt;
  if (时间 < 随机值)
    return;
  if (出现时间 == 0)
    common::noteThreat(*this, kBy, "seen");
  // Read before the addition, so the chase is noted only in the frame that crosses the grace: 4.99
  // + 0.02 gives 5.01, and the next frame starts past it.
  const bool watching = 出现时间 >= kGrace;
  出现时间 += dt;
  if (!watching && 出现时间 >= kGrace)
    common::noteThreat(*this, kBy, "chase");
  if (位置)
    位置->setActive(true);
  else
    common::reportMissing(*this, faults_, "位置");
  if (出现时间 < kGrace)
    return;
  if (!管理) {
    // Without the hiding panel nobody can hide: a scene fault, not a catch.
    common::reportMissing(*this, faults_, "管理");
  } else if (!管理->是否躲藏) {
    catchPlayer();
    return;
  }
  if (出现时间 < kLeaveAt)
    return;
  leave();
}

void 电视巡逻::catchPlayer() {
  if (涂脸 && !涂脸->activeSelf())
    common::noteThreat(*this, kBy, "catch");
  if (涂脸)
    common::openDeathScreen(*涂脸, kBy);
  else
    common::reportMissing(*this, faults_, "涂脸");
  if (玩家)
    玩家->setActive(false);
}

void 电视巡逻::leave() {
  if (位置)
    位置->setActive(false);
  // Zeroing both clocks restarts the wait and lets the next appearance note "seen" again.
  时间 = 0;
  出现时间 = 0;
  drawDelay();
}

void 电视巡逻::drawDelay() {
  随机值 = run().random().range(最小出现时间, 最大出现时间);
}
