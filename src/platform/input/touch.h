#pragma once

#include <optional>
#include <string_view>

#include "platform/core/math.h"

namespace qv {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

// One finger on the screen as seen by this frame. Pixels, origin lower left.
struct Touch {
  int fingerId = 0;
  Vec2 position;
  // Since the previous frame; zero on the frame the finger lands.
  Vec2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

// Fingers the desktop sources make up; real fingers count up from 0. Touch
// look tells them apart for their own sensitivities.
inline constexpr int kMouseFingerId = 100;
inline constexpr int kStickLookFingerId = 101;
inline constexpr int kMouseLookFingerId = 102;

// What the input script says a finger does: "down", "move", "up".
enum class TouchAction { Down, Move, Up };
std::optional<TouchAction> parseTouchAction(std::string_view word);

}  // namespace qv
