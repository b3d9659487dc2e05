/*
 * Registers the key component with its item number as a field.
 */
#include "items/key_holder.h"

QV_DEFINE_TYPE(钥匙器, "钥匙器", qv::Component)

void 钥匙器::reflect(qv::TypeBuilder<钥匙器>& type) {
  type.field("钥匙id", &钥匙器::钥匙id);
}
