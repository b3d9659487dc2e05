#pragma once
// A survivor that is not one. Far away it lets the survivor behaviour run
// in its disguise; within the greeting distance it rushes the player with a
// sound and a camera shake; within the chase distance it drops the disguise
// and hunts. Whatever touches it ends the game.

#include <string_view>

#include "common/fault.h"
#include "common/threat.h"
#include "platform/core/run.h"

class 求生者代码;
class Shake;
class 惊吓退出;
namespace qv {
class AudioSource;
class NavMeshAgent;
}  // namespace qv

class 切皮者代码 : public qv::Component {
  QV_TYPE(切皮者代码)
 public:
  qv::Ref<求生者代码> 求生者;
  bool 是否启动 = false;  // hunting the player every frame
  qv::Ref<qv::NavMeshAgent> 导航;
  float 与玩家打招呼的距离 = 0;  // rush zone radius, metres
  float 追逐玩家的距离 = 0;      // reveal zone radius, metres
  qv::Ref<qv::GameObject> 切皮;  // the true form
  qv::Ref<qv::GameObject> 伪装;  // the survivor form
  qv::Ref<qv::AudioSource> 音频播放器;
  qv::Ref<qv::GameObject> 渲染器显示;

  void start() override;
  void update() override;
  void onTriggerEnter(qv::Collider& other) override;

  static constexpr float kRushSpeed = 5.0f;
  static constexpr float kFarSpeed = 3.5f;
  static constexpr const char* kBy = "skin-stealer";
  // The level's scare shown before its touch quits.
  static constexpr std::string_view kScare = "切皮者惊吓";
  static constexpr float kNoticeReach = 12.0f;
  static constexpr float kHeadHeight = 1.7f;
  // Its breath, the one sound a real worker does not make, carries this far.
  static constexpr float kHearingReach = 8.0f;

 private:
  bool stoppedForDeath_ = false;  // its agent stopped while a death screen is up
  void 判断玩家是否接近切皮();
  void reveal();
  void rush();
  void stayFar();
  void startRush();

  qv::Ref<qv::Transform> player_;
  qv::Ref<Shake> shake_;
  qv::Ref<惊吓退出> scare_;
  common::ThreatSighting sighting_;
  bool caught_ = false;
  common::FaultMemo faults_;
};
