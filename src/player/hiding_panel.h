#pragma once
// The look-back and hide panel of the watched level. All of its work is in
// the button actions; the watcher reads 是否躲藏.

#include <string_view>

#include "common/fault.h"
#include "platform/core/run.h"

namespace qv {
class Animator;
}

class 躲藏系统 : public qv::Component {
  QV_TYPE(躲藏系统)
 public:
  bool 是否躲藏 = false;
  // States of 动画.
  static constexpr std::string_view kLookBack = "回头", kTurnBack = "转回", kHide = "躲藏",
                                    kUnhide = "取消躲藏";

  qv::Ref<qv::Animator> 动画;
  qv::Ref<qv::GameObject> 回头按钮;
  qv::Ref<qv::GameObject> 返回画布;
  qv::Ref<qv::GameObject> 取消躲藏按钮;
  qv::Ref<qv::GameObject> 设置画布;
  qv::Ref<qv::GameObject> 总画布;

  void 回头状态();
  void 返回按钮状态();
  void 躲藏按钮状态();
  void 取消躲藏状态();
  void 打开设置();
  void 关闭设置();

 private:
  void show(const qv::Ref<qv::GameObject>& object, bool active, const char* name);
  void play(std::string_view state);
  common::FaultMemo faults_;
};
