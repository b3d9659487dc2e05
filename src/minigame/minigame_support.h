#pragma once
// What the mini-game's components share.

#include <string_view>

#include "platform/core/run.h"

namespace minigame {

// A content fault, once per component and fault, naming the object path.
void reportOnce(const qv::Component& c, std::string_view fault, std::string_view message);

}  // namespace minigame
