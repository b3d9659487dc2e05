#pragma once
// Writes the current task into the task panel the first time the player
// comes near its spot and the spot can see out (any hit will do, a wall
// between included).

#include <string>

#include "common/fault.h"
#include "platform/core/run.h"

namespace qv {
class Text;
}

class 任务系统 : public qv::Component {
  QV_TYPE(任务系统)
 public:
  qv::Ref<qv::GameObject> 任务总组件;  // its audio source plays when the task is set
  qv::Ref<qv::Text> 任务文本;
  bool 任务是否触发 = false;
  std::string 任务内容;
  qv::Ref<qv::Transform> 自身;  // origin of the check ray
  float 射线检测距离 = 0;       // metres; strict
  qv::Ref<qv::Transform> 玩家;

  void start() override;
  void update() override;

 private:
  void setTask();

  common::FaultMemo faults_;
};
