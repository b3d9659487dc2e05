/*
 * Switches the panel's buttons and canvases and plays the matching animator state as its actions
 * are called. Every action works through show(), which reports an unset reference and carries on,
 * so one missing object does not hold up the remaining steps. Among the actions, only hiding and
 * unhiding change 是否躲藏.
 */
#include "player/hiding_panel.h"

#include <string>

#include "common/fault.h"
#include "platform/animation/animator.h"

QV_DEFINE_TYPE(躲藏系统, "躲藏系统", qv::Component)

void 躲藏系统::reflect(qv::TypeBuilder<躲藏系统>& type) {
  type.field("是否躲藏", &躲藏系统::是否躲藏)
      .field("动画", &躲藏系统::动画)
      .field("回头按钮", &躲藏系统::回头按钮)
      .field("返回画布", &躲藏系统::返回画布)
      .field("取消躲藏按钮", &躲藏系统::取消躲藏按钮)
      .field("设置画布", &躲藏系统::设置画布)
      .field("总画布", &躲藏系统::总画布)
      .action("回头状态", &躲藏系统::回头状态)
      .action("返回按钮状态", &躲藏系统::返回按钮状态)
      .action("躲藏按钮状态", &躲藏系统::躲藏按钮状态)
      .action("取消躲藏状态", &躲藏系统::取消躲藏状态)
      .action("打开设置", &躲藏系统::打开设置)
      .action("关闭设置", &躲藏系统::关闭设置);
}

void 躲藏系统::show(const qv::Ref<qv::GameObject>& object, bool active, const char* name) {
  if (object)
    object->setActive(active);
  else
    common::reportFault(*this, faults_, name, std::string(name) + " is not set");
}

// Without an animator the buttons and the flag still change; only the animation is lost.
void 躲藏系统::play(std::string_view state) {
  if (动画)
    动画->play(state);
  else
    common::reportMissing(*this, faults_, "动画");
}

void 躲藏系统::回头状态() {
  show(返回画布, true, "返回画布");
  show(回头按钮, false, "回头按钮");
  play(kLookBack);
}

void 躲藏系统::返回按钮状态() {
  show(返回画布, false, "返回画布");
  show(回头按钮, true, "回头按钮");
  play(kTurnBack);
}

// The flag changes before the animation starts, so the watcher sees it at once.
void 躲藏系统::躲藏按钮状态() {
  show(返回画布, false, "返回画布");
  show(取消躲藏按钮, true, "取消躲藏按钮");
  是否躲藏 = true;
  play(kHide);
}

void 躲藏系统::取消躲藏状态() {
  // Leads straight back to the look-back button; 返回画布 was already closed on hiding.
  show(回头按钮, true, "回头按钮");
  show(取消躲藏按钮, false, "取消躲藏按钮");
  是否躲藏 = false;
  play(kUnhide);
}

void 躲藏系统::打开设置() {
  show(设置画布, true, "设置画布");
  show(总画布, false, "总画布");
}

// Undoes both switches of 打开设置; the two must stay mirrored.
void 躲藏系统::关闭设置() {
  show(设置画布, false, "设置画布");
  show(总画布, true, "总画布");
}
