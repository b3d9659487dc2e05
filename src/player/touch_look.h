#pragma once
// Look-dragging on the right half of the screen (the left one for a
// left-handed player). Runs before the random attacker (execution order 0),
// so the attacker's turn of the player root wins in a frame.

#include <vector>

#include "common/execution_order.h"
#include "common/fault.h"
#include "platform/core/run.h"
#include "platform/input/input_system.h"

class 滑动 : public qv::Component {
  QV_TYPE(滑动)
 public:
  static constexpr int kExecutionOrder = order::kTouchLook;

  float _lingmd = 0.1f;  // degrees per pixel
  float xo = 0;          // pitch, degrees within [-60, 60]
  qv::Ref<qv::Transform> 玩家;
  bool 是否滑动 = true;
  qv::Ref<qv::Transform> x旋转机;
  float 速度 = 0;  // easing rate per second
  qv::Vec3 玩家旋转{};
  qv::Vec3 旋转位置{};
  qv::Touch ac{};
  int 获取的触摸点 = 0;
  bool 是否触摸 = false;
  std::vector<int> 禁用触摸点;
  // The player's settings beside `_lingmd`: the mouse's and the right
  // stick's degrees per pixel, and which axes turn the other way.
  float 鼠标灵敏度 = 0.1f;
  float 手柄灵敏度 = 0.1f;
  bool 反转竖直 = false;
  bool 反转水平 = false;

  // Reads the look settings from the preferences, at start and when the
  // settings page changes one: with them the camera's field of view and its
  // shake.
  void readSettings();

  void start() override;
  void update() override;

 private:
  int touchCount() const;
  const qv::Touch& touch(int i) const;
  bool inLookHalf(const qv::Touch& t) const;
  float sensitivityFor(const qv::Touch& t) const;
  bool isDisabled(int i) const;

  void pickLookTouch();
  void markJoystickTouches();
  void oneFingerLeft();
  void allFingersUp();
  bool lookFingerRenumberedTo0();
  void lookFingerRenumberedTo1();
  void takeAfterRenumbering(int look, int joystick);
  void readLookTouch();
  void 判断取消();
  void 设置滑动();
  void easeAndApply();
  void applyFieldOfView();

  qv::InputSystem* input_ = nullptr;
  common::FaultMemo faults_;
  float authoredFieldOfView_ = -1;
};
