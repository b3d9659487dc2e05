/*
 * Supplies the storage module's registration step, which leaves the registry untouched.
 */
#include "platform/storage/register_types.h"

namespace qv {

void registerStorageTypes(Registry&) {}

}  // namespace qv
