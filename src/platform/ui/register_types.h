#pragma once

namespace qv {

class Registry;

void registerUiTypes(Registry& registry);

}  // namespace qv
