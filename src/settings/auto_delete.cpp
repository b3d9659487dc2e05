/*
 * Leaves the timed removal to the run's destroy call, keeping no timer itself.
 */
#include "settings/auto_delete.h"

QV_DEFINE_TYPE(自动删除, "自动删除", qv::Component)

void 自动删除::reflect(qv::TypeBuilder<自动删除>&) {}

void 自动删除::onEnable() {
  run().destroy(gameObject(), kLifetime);
}
