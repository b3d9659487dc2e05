/*
 * Maps a script word to its touch action by exact match, or nullopt.
 */
#include "platform/input/touch.h"

namespace qv {

std::optional<TouchAction> parseTouchAction(std::string_view word) {
  if (word == "down")
    return TouchAction::Down;
  if (word == "move")
    return TouchAction::Move;
  if (word == "up")
    return TouchAction::Up;
  return std::nullopt;
}

}  // namespace qv
