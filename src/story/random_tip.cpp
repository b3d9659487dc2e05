/*
 * Draws one template at random on start and instantiates it with this object's position and
 * rotation; an unset element is reported and places nothing.
 */
#include "story/random_tip.h"

#include <string>

#include "common/fault.h"

QV_DEFINE_TYPE(随机小提示, "随机小提示", qv::Component)

void 随机小提示::reflect(qv::TypeBuilder<随机小提示>& type) {
  type.field("提示", &随机小提示::提示);
}

void 随机小提示::start() {
  // Checked before the draw, since an empty list would ask for an index from 0 to 0.
  if (提示.empty()) {
    common::reportFault(*this, "提示", "has no tip templates; none placed");
    return;
  }
  const int index = run().random().range(0, static_cast<int>(提示.size()));
  const qv::Ref<qv::GameObject>& tip = 提示[static_cast<std::size_t>(index)];
  if (!tip) {
    common::reportFault(*this, "提示",
                        "element " + std::to_string(index) + " is not set; no tip placed");
    return;
  }
  run().instantiate(*tip, transform().position(), transform().rotation());
}
