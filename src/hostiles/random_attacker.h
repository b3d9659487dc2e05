#pragma once
// An attacker that shows up beside the player at random moments and turns
// the player's body towards it. Three seconds of looking at it within six
// make it lunge: the first catch opens the revive screen, a catch after a
// revive quits the game.

#include <string_view>

#include "common/execution_order.h"
#include "common/fault.h"
#include "platform/core/run.h"

class 全局变量;
class 惊吓退出;
namespace qv {
class CharacterController;
}

class 随机袭击模式 : public qv::Component {
  QV_TYPE(随机袭击模式)
 public:
  // After touch look, so this component's turn of the player root wins.
  static constexpr int kExecutionOrder = order::kRandomAttacker;

  qv::Ref<qv::GameObject> 袭击者;
  qv::Ref<qv::GameObject> zi;
  float 最小出现时间 = 0;
  float 最大出现时间 = 0;
  float 位置半径 = 0;  // half-width of the square around the player; must exceed 1.5
  float 随机值 = 0;
  float 时间 = 0;
  float 仇恨值 = 0;      // seconds of gaze in this appearance
  float 倒计时隐藏 = 0;  // seconds shown in this appearance
  float 速度 = 0;        // lunge speed, metres per second
  qv::Ref<qv::GameObject> 特效;
  qv::Ref<qv::GameObject> 渲染2;
  qv::Ref<qv::GameObject> 复活机制;
  qv::Vec3 获得死亡位置{};
  bool 机会 = false;
  qv::Ref<全局变量> 全局;

  void 复活();

  void start() override;
  void update() override;

  static constexpr float kMinOffset = 1.5f;
  static constexpr float kHeadHeight = 1.3f;
  static constexpr float kGazeAngle = 40.0f;
  static constexpr float kShownFor = 6.0f;
  static constexpr float kLungeAt = 3.0f;
  static constexpr float kSecondCatchAt = 5.0f;
  static constexpr float kFirstCatchAt = 8.0f;
  static constexpr const char* kBy = "random attacker";
  // The level's scare shown before the second catch quits.
  static constexpr std::string_view kScare = "袭击者惊吓";

 private:
  void 判断出现时间();
  bool attacksOff();
  void appear();
  float drawOffsetZ();
  void faceEachOther();
  void gaze();
  void vanishIfHeldOut();
  void lunge();
  void drawDelay();
  qv::Vec3 headPoint() const;

  qv::Ref<qv::Transform> player_;
  qv::Ref<qv::Transform> camera_;
  qv::Ref<惊吓退出> scare_;
  bool caughtForGood_ = false;
  common::FaultMemo faults_;
};
