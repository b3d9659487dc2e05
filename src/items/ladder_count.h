#pragma once
// A broken ladder: the pieces fitted so far, one more piece object shown per piece.

#include <vector>

#include "platform/core/run.h"

class 梯子数量 : public qv::Component {
  QV_TYPE(梯子数量)
 public:
  // The ladder's pieces, in the order they are fitted; the linter checks the
  // list holds them all.
  static constexpr int kPieces = 4;
  std::vector<qv::Ref<qv::GameObject>> 梯子;
  int 梯子数 = 0;

  void 检测梯子();

 private:
};
