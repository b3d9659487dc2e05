#pragma once
// A monster on the navigation mesh: patrols random waypoints, chases the
// player it sees within a band and a cone, remembers them for a second, and
// on contact hands the view to its death camera.

#include <vector>

#include "common/fault.h"
#include "common/threat.h"
#include "platform/core/run.h"

namespace qv {
class AudioClip;
class AudioSource;
class BoxCollider;
class NavMeshAgent;
}  // namespace qv
class 死亡摄像机;

class 怪 : public qv::Component {
  QV_TYPE(怪)
 public:
  qv::Ref<qv::NavMeshAgent> 导航;
  float 抵达距离玩家 = 0;      // outer bound of the sight band, metres
  float 到达一定距离攻击 = 0;  // inner bound of the sight band, metres
  float 速度 = 0;
  qv::Ref<qv::Transform> 玩家;
  qv::Ref<qv::AudioSource> 音频播放器;
  std::vector<qv::Ref<qv::AudioClip>> 音频;  // element 0: the chase sound
  qv::Ref<qv::Transform> 射线检测;           // the eye
  int 面向角度 = 0;                          // half-angle of the view cone, degrees
  int 随机数 = 0;
  qv::Ref<qv::Transform> 父物体;  // its children are the waypoints
  float 按时间转换 = 0;           // seconds between waypoint draws
  float 时间 = 0;
  qv::Ref<qv::Transform> 摄像机;
  qv::Ref<死亡摄像机> 死亡;
  qv::Ref<qv::GameObject> 后处理;
  qv::Vec3 位置{};  // the player's last known place
  bool 追逐 = false;
  float 延迟搜索 = 0;  // memory after a sighting, seconds
  float 延迟时间 = 0;

  void 寻找玩家();
  void 死亡设想();

  void start() override;
  void update() override;
  void onTriggerEnter(qv::Collider& other) override;

  static constexpr float kSpeed = 3.0f;
  static constexpr const char* kBy = "monster";
  // How far a player can make it out in a lit room, and the height of its head.
  static constexpr float kNoticeReach = 12.0f;
  static constexpr float kHeadHeight = 1.6f;
  // Its breathing carries through a wall this far.
  static constexpr float kHearingReach = 6.0f;
  static constexpr float kMemory = 1.0f;
  static constexpr float kGiveUpDistance = 2.0f;

 private:
  bool stoppedForDeath_ = false;  // its agent stopped while a death screen is up
  void remember();
  void chase();
  void patrol();
  void drawWaypoint();
  void advanceWaypointTimer();
  qv::AudioClip* chaseClip();

  common::FaultMemo faults_;
  common::ThreatSighting sighting_;
  // This chase has been noted; patrol ends it.
  bool chaseNoted_ = false;
};
