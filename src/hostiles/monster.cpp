/*
 * Runs a hunter that is in one of two modes each frame, chase or patrol, by the flag 追逐. A
 * sighting only refills the memory timer 延迟时间; while that timer runs, remember() copies the
 * player's position to 位置 and holds the flag on. chase() then heads for 位置 and drops the flag on
 * getting near it, which hands the next frames to patrol() and its drawn waypoint. Contact with
 * the player stops the agent and switches the view to 摄像机.
 */
#include "hostiles/monster.h"

#include <cmath>

#include "common/names.h"
#include "common/screen.h"
#include "common/sight.h"
#include "common/threat.h"
#include "platform/audio/audio_source.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/box_collider.h"
#include "player/death_camera.h"

QV_DEFINE_TYPE(怪, "怪", qv::Component)

void 怪::reflect(qv::TypeBuilder<怪>& type) {
  type.field("导航", &怪::导航)
      .field("抵达距离玩家", &怪::抵达距离玩家)
      .field("到达一定距离攻击", &怪::到达一定距离攻击)
      .field("速度", &怪::速度)
      .field("玩家", &怪::玩家)
      .field("音频播放器", &怪::音频播放器)
      .field("音频", &怪::音频)
      .field("射线检测", &怪::射线检测)
      .field("面向角度", &怪::面向角度)
      .field("随机数", &怪::随机数)
      .field("父物体", &怪::父物体)
      .field("按时间转换", &怪::按时间转换)
      .field("时间", &怪::时间)
      .field("摄像机", &怪::摄像机)
      .field("死亡", &怪::死亡)
      .field("后处理", &怪::后处理)
      .field("位置", &怪::位置)
      .field("追逐", &怪::追逐)
      .field("延迟搜索", &怪::延迟搜索)
      .field("延迟时间", &怪::延迟时间)
      .action("寻找玩家", &怪::寻找玩家)
      .action("死亡设想", &怪::死亡设想);
}

void 怪::start() {
  追逐 = false;
  时间 = 0;
  随机数 = 0;
  // Speed and memory length come from the constants, so values set in the scene for 速度 and 延迟搜索
  // are replaced here.
  速度 = kSpeed;
  延迟搜索 = kMemory;
  延迟时间 = 0;
  drawWaypoint();
  if (qv::GameObject* p = run().find(names::kPlayer))
    玩家 = &p->transform();
  导航 = getComponent<qv::NavMeshAgent>();
  音频播放器 = getComponent<qv::AudioSource>();
  if (!导航)
    common::reportFault(*this, "导航", "no NavMeshAgent on the object; it stands still");
  if (!音频播放器)
    common::reportFault(*this, "音频播放器", "no AudioSource on the object; it chases silently");
  // The pose the death camera glides back to, taken before anything moves it.
  if (死亡 && 摄像机) {
    // The rotation is kept as the camera's right vector, the same axis 死亡设想() later turns.
    死亡->旋转 = 摄像机->right();
    死亡->位置 = 摄像机->localPosition();
  }
}

void 怪::update() {
  if (common::holdsForDeath(*this, 导航.get(), stoppedForDeath_))
    return;
  if (!玩家) {
    common::reportFault(*this, faults_, "玩家", "no object 角色");
    return;
  }
  remember();
  // Comes after remember(), so a sighting made in this frame starts the chase in the next one.
  寻找玩家();
  sighting_.watch(*this, kBy, transform().position() + qv::Vec3{0, kHeadHeight, 0},
                  玩家->position(), kNoticeReach, kHearingReach);
  if (追逐)
    chase();
  else
    patrol();
  advanceWaypointTimer();
}

void 怪::remember() {
  if (延迟时间 > 0) {
    延迟时间 -= run().time().deltaTime;
    // While the memory lasts, the player's real position is followed, seen or not; afterwards 位置
    // stays at the last copy.
    位置 = 玩家->position();
    if (!chaseNoted_)
      common::noteThreat(*this, kBy, "chase");
    chaseNoted_ = true;
    追逐 = true;
  }
}

void 怪::chase() {
  if (音频播放器 && !音频播放器->isPlaying()) {
    if (qv::AudioClip* clip = chaseClip()) {
      音频播放器->setClip(clip);
      音频播放器->play();
    }
  }
  if (导航) {
    导航->speed = 速度;
    导航->setDestination(位置);
  }
  // Ends the chase for good only once the memory has run out: before that, remember() sets the
  // flag again in the next frame, ahead of the choice of mode.
  if (qv::distance(transform().position(), 位置) < kGiveUpDistance)
    追逐 = false;
  if (后处理)
    后处理->setActive(true);
}

void 怪::patrol() {
  chaseNoted_ = false;
  // Only its own chase sound is stopped; another clip plays on.
  if (音频播放器 && 音频播放器->isPlaying() && 音频播放器->clip() == chaseClip())
    音频播放器->stop();
  if (导航) {
    导航->speed = 速度;
    if (父物体 && 随机数 >= 0 && 随机数 < int(父物体->childCount()))
      导航->setDestination(父物体->child(随机数)->position());
    else
      common::reportFault(*this, faults_, "父物体", "has no waypoint children");
  }
  if (后处理)
    后处理->setActive(false);
}

void 怪::drawWaypoint() {
  // With no parent or no children the count is 0; patrol() checks the index against the count
  // again before using it.
  const int waypoints = 父物体 ? int(父物体->childCount()) : 0;
  随机数 = run().random().range(0, waypoints);
}

void 怪::advanceWaypointTimer() {
  // The timer also runs during a chase, so the monster may return to a different waypoint from the
  // one it left.
  if (时间 >= 按时间转换) {
    时间 = 0;
    drawWaypoint();
  }
  时间 += run().time().deltaTime;
}

qv::AudioClip* 怪::chaseClip() {
  if (音频.empty() || !音频[0]) {
    common::reportFault(*this, faults_, "音频", "element 0, the chase clip, is missing");
    return nullptr;
  }
  return 音频[0].get();
}

void 怪::寻找玩家() {
  if (!玩家)
    return;
  const qv::Vec3 me = transform().position();
  const qv::Vec3 target = 玩家->position();
  const float d = qv::distance(me, target);
  // Both bounds are exclusive: with 10 and 2, a player at 5 m can be seen, one at 2 m or 10 m
  // cannot.
  if (!(d < 抵达距离玩家 && d > 到达一定距离攻击))
    return;
  const float angle = qv::angle(transform().forward(), target - me);
  if (!(std::abs(angle) < float(面向角度)))
    return;
  if (!射线检测) {
    common::reportMissing(*this, faults_, "射线检测");
    return;
  }
  if (common::sightRayHitsTagged(*this, *射线检测, target, tags::kPlayer))
    延迟时间 = 延迟搜索;
}

void 怪::死亡设想() {
  // Noted only while the trigger is still enabled, so calling this action again does not count a
  // second catch.
  if (auto* trigger = getComponent<qv::BoxCollider>(); trigger && trigger->enabled())
    common::noteThreat(*this, kBy, "catch");
  if (导航)
    导航->isStopped = true;
  // No second catch: the trigger is gone for the rest of the scene.
  if (auto* trigger = getComponent<qv::BoxCollider>())
    trigger->setEnabled(false);
  if (!摄像机) {
    common::reportMissing(*this, faults_, "摄像机");
    return;
  }
  // Put at the player's eye before it is activated, so the death view starts from where the player
  // stood.
  if (qv::GameObject* eye = run().find(names::kPlayerCamera))
    摄像机->setPosition(eye->transform().position());
  if (qv::GameObject* pivot = run().find(names::kPlayerPivot))
    摄像机->setRight(pivot->transform().right());
  摄像机->gameObject().setActive(true);
}

void 怪::onTriggerEnter(qv::Collider& other) {
  if (other.gameObject().compareTag(tags::kPlayer))
    死亡设想();
}
