/*
 * Empty hook that registers nothing and ignores the registry passed in.
 */
#include "platform/input/register_types.h"

#include "platform/core/registry.h"

namespace qv {

void registerInputTypes(Registry&) {}

}  // namespace qv
