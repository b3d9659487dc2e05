#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace qv {

enum class TextAlignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

std::optional<TextAlignment> parseTextAlignment(std::string_view name);

// A line or block of text inside its object's Rect. `text` is the key of a
// string table (the default language's text, see strings.h); what shows is
// the run's language's text for it, looked up again when either changes.
class Text : public Component {
  QV_TYPE(Text)
 public:
  std::string text;
  // Set by code for a composed text: it goes where `text` holds "{}".
  std::string value;
  // Local units like the Rect's size: the canvas's scale applies to it too.
  int fontSize = 14;
  Color color{0.2f, 0.2f, 0.2f, 1};
  // "UpperLeft" ... "LowerRight"; an unknown name is reported and reads as
  // UpperLeft.
  std::string alignment = "UpperLeft";
  // A dark copy just under it, so a line over the world reads on a lamp as
  // on a shadow.
  bool shadow = false;
  // Off by default, so that hint messages shown over the screen do not
  // swallow the touches meant for the buttons beneath them.
  bool raycastTarget = false;

  TextAlignment anchor() const;
  void awake() override;

  // A composed text in one step: a key with "{}" and what goes there.
  void set(std::string key, std::string shownValue = {});
  // What the player reads now. Cached, so a steady text costs a compare.
  std::string_view shown() const;

 private:
  mutable std::string shown_;
  mutable std::string shownKey_;
  mutable std::string shownValue_;
  mutable std::uint32_t shownGeneration_ = 0;
  mutable bool cached_ = false;
};

}  // namespace qv
