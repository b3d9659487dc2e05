#include "items/ladder_count.h"

#include <string>

#include "common/fault.h"

QV_DEFINE_TYPE(梯子数量, "梯子数量", qv::Component)

void 梯子数量::reflect(qv::TypeBuilder<梯子数量>& type) {
  type.field("梯子", &梯子数量::梯子)
      .field("梯子数", &梯子数量::梯子数)
      .action("检测梯子", &梯子数量::检测梯子);
}

// Piece k shows once more than k pieces are fitted; none fitted changes nothing.
void 梯子数量::检测梯子() {
  if (梯子数 <= 0)
    return;
  for (int k = 0; k < kPieces; ++k) {
    if (std::size_t(k) >= 梯子.size() || !梯子[std::size_t(k)]) {
      common::reportFault(*this, "梯子",
                          "梯子 has no piece object at element " + std::to_string(k));
      continue;
    }
    梯子[std::size_t(k)]->setActive(k < 梯子数);
  }
}
