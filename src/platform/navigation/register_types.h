#pragma once

#include "platform/core/registry.h"

namespace qv {

// The navigation agent.
void registerNavigationTypes(Registry& registry);

}  // namespace qv
