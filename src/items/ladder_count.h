#pragma once
// A broken ladder: the pieces fitted so far, one more piece object shown per piece.

#include <vector>

#include "platform/core/run.h"

class 梯子数量 : public qv::Component {
  QV_TYPE(梯子数量)
 public:
  std::vector<qv::Ref<qv::GameObject>> 梯子;
  int 梯子数 = 0;

  void 检测梯子();

 private:
  static constexpr int kPieces = 4;
};
