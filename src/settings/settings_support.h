#pragma once
// What the settings components share.

#include <string_view>

#include "platform/core/run.h"

class 滑动;

namespace settings {

// A content fault, once per component and fault, naming the object path.
void reportOnce(const qv::Component& c, std::string_view fault, std::string_view message);

// The touch look on the player's camera "角色/空/摄像机", or null in a scene
// without a player.
滑动* touchLook(const qv::Run& run);

}  // namespace settings
