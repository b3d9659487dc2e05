#pragma once
// Small helpers the player's components share.

#include <array>
#include <string_view>

#include "platform/core/run.h"

namespace player {

// The preferences float, or `fallback` when the run has no preferences store.
float preferenceFloat(qv::Run& run, std::string_view key, float fallback);

// The faults a component has reported, by the address of their name, so a
// fault met every frame costs a few compares and no message.
class FaultMemo {
 public:
  bool first(const char* fault);

 private:
  std::array<const char*, 8> seen_{};
};

// Reports a content fault once per component and fault, naming the object path.
void reportOnce(const qv::Component& c, FaultMemo& memo, const char* fault,
                std::string_view message);

// Opens a death screen that is not yet shown and leaves a `death` trace event.
void openDeathScreen(qv::GameObject& screen, std::string_view by);

}  // namespace player
