#pragma once

namespace qv {

class Registry;

// Input defines no scene components of its own; the on-screen joystick is UI.
void registerInputTypes(Registry& registry);

}  // namespace qv
