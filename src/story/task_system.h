#pragma once
// Writes the current task into the task panel the first time the player
// comes near its spot and the spot can see out (any hit will do, a wall
// between included). Tasks that share a panel run in scene order and only
// forward: setting one settles those before it, so walking back past an
// earlier spot never brings its line back, and a level entered again in the
// same run (a reload, a continue) starts from the task it had reached.

#include <string>
#include <vector>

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
  void findSequence();
  void setTask();

  common::FaultMemo faults_;
  // The tasks before this one on the same panel, in scene order.
  std::vector<qv::Ref<任务系统>> earlier_;
  int place_ = 0;  // index of this task in its panel's sequence
};
