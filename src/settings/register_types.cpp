#include "settings/register_types.h"

#include "settings/auto_delete.h"
#include "settings/timed_self_destruct.h"

void registerSettingsTypes(qv::Registry& registry) {
  registry.add<自动删除>();
  registry.add<自杀代码几秒后自杀>();
}
