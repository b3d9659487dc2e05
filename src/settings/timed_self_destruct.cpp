/*
 * Adds up frame time and destroys the object once the total reaches its limit; a limit of 0 does
 * so at the first update.
 */
#include "settings/timed_self_destruct.h"

QV_DEFINE_TYPE(自杀代码几秒后自杀, "自杀代码几秒后自杀", qv::Component)

void 自杀代码几秒后自杀::reflect(qv::TypeBuilder<自杀代码几秒后自杀>& type) {
  type.field("时间", &自杀代码几秒后自杀::时间).field("自杀时间", &自杀代码几秒后自杀::自杀时间);
}

void 自杀代码几秒后自杀::start() {
  时间 = 0;
}

void 自杀代码几秒后自杀::update() {
  时间 += run().time().deltaTime;
  if (时间 >= 自杀时间)
    run().destroy(gameObject());
}
