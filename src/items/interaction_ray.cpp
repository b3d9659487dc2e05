#include "items/interaction_ray.h"

QV_DEFINE_TYPE(射线检测, "射线检测", qv::Component)

void 射线检测::reflect(qv::TypeBuilder<射线检测>& type) {
  type.field("id", &射线检测::id)
      .field("数量", &射线检测::数量)
      .field("可拾取物品存在判定", &射线检测::可拾取物品存在判定);
}
