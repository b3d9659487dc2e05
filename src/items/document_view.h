#pragma once
// A readable document: a marker hovers over it while the camera is near;
// opening it pauses the game and shows its page until it is closed.

#include "common/fault.h"
#include "platform/core/run.h"

class 文档查看 : public qv::Component {
  QV_TYPE(文档查看)
 public:
  qv::Ref<qv::GameObject> 跟随;
  qv::Ref<qv::GameObject> 玩家画布;
  qv::Ref<qv::GameObject> 画布2;
  qv::Ref<qv::GameObject> 文档内容;
  qv::Ref<qv::Transform> 摄像机;
  float 射线检测距离 = 0;
  bool 是否检测 = false;
  qv::Ref<qv::GameObject> 可拾取的物体;
  qv::Ref<qv::GameObject> 不允许等于的物体;
  qv::Ref<qv::GameObject> 翻页音效;

  void open();
  void close();

  void update() override;

 private:
  bool 处理位置信息(qv::GameObject& marker, int index);  // true: shown
  void notePage();

  static constexpr std::string_view kPageText = "纸/正文";

  common::FaultMemo faults_;
};
