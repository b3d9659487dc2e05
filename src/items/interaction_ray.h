#pragma once
// The interaction ray and the backpack. The fields others read (the backpack
// lists and the presence flags) come first; the rest of the component is
// built with the items.

#include <vector>

#include "platform/core/run.h"

class 射线检测 : public qv::Component {
  QV_TYPE(射线检测)
 public:
  std::vector<int> id;
  std::vector<int> 数量;
  std::vector<bool> 可拾取物品存在判定;
};
