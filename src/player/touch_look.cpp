/*
 * Follows one finger as the look touch and turns its drag into eased yaw on 玩家 and pitch on x旋转机.
 * Touches are remembered by list index, which shifts when another finger lifts, so update first
 * picks, marks and renumbers, and only then reads the touch and eases toward the target angles.
 * 禁用触摸点 holds the index of a joystick finger, which keeps it from being picked for looking.
 */
#include "player/touch_look.h"

#include <algorithm>
#include <cmath>

#include "common/fault.h"
#include "common/keys.h"
#include "common/stores.h"
#include "platform/input/input_system.h"
#include "platform/render/camera.h"
#include "platform/storage/preferences.h"
#include "player/camera_shake.h"

QV_DEFINE_TYPE(滑动, "滑动", qv::Component)

void 滑动::reflect(qv::TypeBuilder<滑动>& type) {
  type.field("_lingmd", &滑动::_lingmd)
      .field("xo", &滑动::xo)
      .field("玩家", &滑动::玩家)
      .field("是否滑动", &滑动::是否滑动)
      .field("x旋转机", &滑动::x旋转机)
      .field("速度", &滑动::速度)
      .field("玩家旋转", &滑动::玩家旋转)
      .field("旋转位置", &滑动::旋转位置)
      .field("获取的触摸点", &滑动::获取的触摸点)
      .field("是否触摸", &滑动::是否触摸)
      .field("禁用触摸点", &滑动::禁用触摸点)
      .field("鼠标灵敏度", &滑动::鼠标灵敏度)
      .field("手柄灵敏度", &滑动::手柄灵敏度)
      .field("反转竖直", &滑动::反转竖直)
      .field("反转水平", &滑动::反转水平)
      .executionOrder(kExecutionOrder);
}

void 滑动::start() {
  是否滑动 = true;
  是否触摸 = false;
  readSettings();
  input_ = run().system<qv::InputSystem>();
}

void 滑动::readSettings() {
  _lingmd = common::preference(run(), prefs::kTouchSensitivity);
  鼠标灵敏度 = common::preference(run(), prefs::kMouseSensitivity);
  手柄灵敏度 = common::preference(run(), prefs::kControllerSensitivity);
  反转竖直 = common::preference(run(), prefs::kInvertPitch) != 0;
  反转水平 = common::preference(run(), prefs::kInvertYaw) != 0;
  applyFieldOfView();
  if (Shake* shake = gameObject().getComponent<Shake>())
    shake->readSettings();
}

// The stored field of view is horizontal at 16:9; until the player stores
// one, the camera keeps the one its level authored.
void 滑动::applyFieldOfView() {
  qv::Camera* camera = gameObject().getComponent<qv::Camera>();
  if (!camera)
    return;
  // Taken once, before any write below, so the level's own value can come back when no stored one
  // exists; -1 means not yet taken.
  if (authoredFieldOfView_ < 0)
    authoredFieldOfView_ = camera->fieldOfView;
  const qv::Preferences* p = run().system<qv::Preferences>();
  // NaN as the fallback tells a missing key apart from any ordinary stored number.
  if (!p || std::isnan(p->getFloat(prefs::kFieldOfView.name, NAN))) {
    camera->fieldOfView = authoredFieldOfView_;
    return;
  }
  constexpr float kDegrees = 3.14159265f / 180;
  const float horizontal = common::preference(run(), prefs::kFieldOfView) * kDegrees;
  // Turns the horizontal angle into the vertical one the camera takes: for 90, the half-angle's
  // tangent 1 becomes 0.5625, which gives about 58.7.
  camera->fieldOfView = 2 * std::atan(std::tan(horizontal / 2) * 9 / 16) / kDegrees;
}

int 滑动::touchCount() const {
  return input_ ? input_->touchCount() : 0;
}

const qv::Touch& 滑动::touch(int i) const {
  // Needs input_ and an index in range; callers ensure both by checking touchCount() first, which
  // is 0 without an input system.
  return input_->touch(i);
}

bool 滑动::inLookHalf(const qv::Touch& t) const {
  return input_->inLookHalf(t.position);
}

// The mouse and the right stick drag made-up fingers of their own.
float 滑动::sensitivityFor(const qv::Touch& t) const {
  if (t.fingerId == qv::kMouseLookFingerId)
    return 鼠标灵敏度;
  if (t.fingerId == qv::kStickLookFingerId)
    return 手柄灵敏度;
  return _lingmd;
}

bool 滑动::isDisabled(int i) const {
  return std::find(禁用触摸点.begin(), 禁用触摸点.end(), i) != 禁用触摸点.end();
}

void 滑动::update() {
  // Switching this off also freezes the easing, so a turn in progress stops where it is.
  if (!是否滑动)
    return;
  pickLookTouch();
  markJoystickTouches();
  oneFingerLeft();
  allFingersUp();
  if (!lookFingerRenumberedTo0())
    lookFingerRenumberedTo1();
  readLookTouch();
  easeAndApply();
}

void 滑动::pickLookTouch() {
  if (touchCount() < 1 || 是否触摸)
    return;
  for (int i = 0; i < touchCount(); ++i) {
    if (!isDisabled(i) && inLookHalf(touch(i))) {
      ac = touch(i);
      获取的触摸点 = i;
      是否触摸 = true;
      return;
    }
  }
}

void 滑动::markJoystickTouches() {
  if (touchCount() < 1 || 是否触摸)
    return;
  for (int i = 0; i < touchCount(); ++i) {
    if (!inLookHalf(touch(i))) {
      // Cleared on each hit, so the list ends with one entry: the last touch outside the look
      // half.
      禁用触摸点.clear();
      禁用触摸点.push_back(i);
    }
  }
}

void 滑动::oneFingerLeft() {
  // With the joystick finger at 0 and the look finger at 1, lifting the first moves the second to
  // 0. The index has to follow, or readLookTouch would find 1 past a list of one and drop the
  // touch.
  if (touchCount() == 1 && 是否触摸 && 禁用触摸点.size() == 1) {
    禁用触摸点.clear();
    ac = touch(0);
    获取的触摸点 = 0;
  }
}

void 滑动::allFingersUp() {
  if (touchCount() == 0) {
    是否触摸 = false;
    // Old indices mean nothing for the next set of fingers.
    禁用触摸点.clear();
  }
}

bool 滑动::lookFingerRenumberedTo0() {
  // The remembered index is 1, yet the screen halves show the look finger at 0, so the two have
  // changed places.
  if (touchCount() == 2 && inLookHalf(touch(0)) && !inLookHalf(touch(1)) && 获取的触摸点 == 1) {
    takeAfterRenumbering(0, 1);
    return true;
  }
  return false;
}

void 滑动::lookFingerRenumberedTo1() {
  // The mirror case: the look finger was at 0 and is now at 1.
  if (touchCount() == 2 && !inLookHalf(touch(0)) && inLookHalf(touch(1)) && 获取的触摸点 == 0)
    takeAfterRenumbering(1, 0);
}

void 滑动::takeAfterRenumbering(int look, int joystick) {
  禁用触摸点.clear();
  禁用触摸点.push_back(joystick);
  ac = touch(look);
  获取的触摸点 = look;
  是否触摸 = true;
}

void 滑动::readLookTouch() {
  if (!是否触摸)
    return;
  const int n = touchCount();
  // The joystick finger lifting first can leave the look index past the
  // list: the look touch is gone, so drop it.
  if (获取的触摸点 < 0 || !(获取的触摸点 < n)) {
    是否触摸 = false;
    return;
  }
  // ac is a copy, so it is taken anew each frame to get the current phase and movement.
  ac = touch(获取的触摸点);
  const qv::Vec2 offset = touch(0).position - ac.position;
  const bool lookIsFirst = offset.x * offset.x + offset.y * offset.y < qv::kSameSquared;
  if (n >= 1 && (lookIsFirst || n >= 2)) {
    // Letting go clears the flag but not ac, so the last movement of a lifted finger is still
    // applied below.
    判断取消();
    设置滑动();
  }
}

void 滑动::判断取消() {
  if (ac.phase == qv::TouchPhase::Ended) {
    是否触摸 = false;
    禁用触摸点.clear();
  }
}

void 滑动::设置滑动() {
  旋转位置.z = 0;
  const float perPixel = sensitivityFor(ac);
  const float yaw = 反转水平 ? -1.0f : 1.0f;
  const float pitch = 反转竖直 ? -1.0f : 1.0f;
  // Yaw is not wrapped at 360; a jump in the target would make the easing turn the long way round.
  旋转位置.y += yaw * ac.deltaPosition.x * perPixel;
  // The excess is dropped at the limit, so dragging back responds at once: from 59, a drag of -20
  // pixels at 0.1 would give 61 and stops at 60.
  xo = std::clamp(xo - pitch * ac.deltaPosition.y * perPixel, -60.0f, 60.0f);
  旋转位置.x = xo;
}

void 滑动::easeAndApply() {
  // The share of the remaining angle covered in this frame: rate 10 over 0.02 s covers 0.2. The
  // cap at 1 stops a long frame from overshooting the target.
  const float t = std::clamp(速度 * run().time().deltaTime, 0.0f, 1.0f);
  玩家旋转 = 玩家旋转 + (旋转位置 - 玩家旋转) * t;
  if (x旋转机)
    x旋转机->setLocalRotation(qv::Quat::euler(玩家旋转.x, 0, 0));
  else
    common::reportMissing(*this, faults_, "x旋转机");
  if (玩家)
    玩家->setRotation(qv::Quat::euler(0, 玩家旋转.y, 0));
  else
    common::reportMissing(*this, faults_, "玩家");
}
