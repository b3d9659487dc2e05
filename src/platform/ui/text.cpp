#include "platform/ui/text.h"

#include <array>

#include "platform/core/run.h"

namespace qv {

QV_DEFINE_TYPE(Text, "Text", Component)

void Text::reflect(TypeBuilder<Text>& type) {
  type.field("text", &Text::text)
      .field("fontSize", &Text::fontSize)
      .field("color", &Text::color)
      .field("alignment", &Text::alignment)
      .field("raycastTarget", &Text::raycastTarget);
}

namespace {

constexpr std::array<std::string_view, 9> kAlignmentNames = {
    "UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
    "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight",
};

}  // namespace

std::optional<TextAlignment> parseTextAlignment(std::string_view name) {
  for (std::size_t i = 0; i < kAlignmentNames.size(); ++i) {
    if (kAlignmentNames[i] == name)
      return static_cast<TextAlignment>(i);
  }
  return std::nullopt;
}

TextAlignment Text::anchor() const {
  return parseTextAlignment(alignment).value_or(TextAlignment::UpperLeft);
}

void Text::awake() {
  if (parseTextAlignment(alignment))
    return;
  std::string path = gameObject().path();
  run().log().errorOnce("text-alignment:" + path,
                        path + ": Text.alignment \"" + alignment + "\" is not an alignment");
}

}  // namespace qv
