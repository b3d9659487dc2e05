#pragma once

namespace qv {

class Registry;

// Storage defines no component or asset types; here so every module is set up alike.
void registerStorageTypes(Registry& registry);

}  // namespace qv
