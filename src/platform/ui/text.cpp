/*
 * Works out the string a text element displays from its public text and value, and its alignment
 * from a name. shown() keeps its last result along with the inputs it came from and rebuilds it
 * when one of them differs.
 */
#include "platform/ui/text.h"

#include <array>

#include "platform/core/run.h"
#include "platform/ui/strings.h"

namespace qv {

QV_DEFINE_TYPE(Text, "Text", Component)

void Text::reflect(TypeBuilder<Text>& type) {
  type.field("text", &Text::text)
      .field("fontSize", &Text::fontSize)
      .field("color", &Text::color)
      .field("alignment", &Text::alignment)
      .field("shadow", &Text::shadow)
      .field("raycastTarget", &Text::raycastTarget);
}

namespace {

// The position here is cast straight to TextAlignment, so the order must follow the enum's:
// "MiddleCenter" is 4.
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
  // An unknown name falls back to the upper left; awake() is what reports it.
  return parseTextAlignment(alignment).value_or(TextAlignment::UpperLeft);
}

void Text::awake() {
  if (parseTextAlignment(alignment))
    return;
  std::string path = gameObject().path();
  run().log().errorOnce("text-alignment:" + path,
                        path + ": Text.alignment \"" + alignment + "\" is not an alignment");
}

void Text::set(std::string key, std::string shownValue) {
  text = std::move(key);
  value = std::move(shownValue);
}

std::string_view Text::shown() const {
  const StringTables* tables = run().system<StringTables>();
  const std::uint32_t generation = tables ? tables->generation() : 0;
  // The fields can be written directly, without set(), so they are compared on each call; the
  // generation catches a language switch.
  if (cached_ && generation == shownGeneration_ && text == shownKey_ && value == shownValue_)
    return shown_;
  shownKey_ = text;
  shownValue_ = value;
  shownGeneration_ = generation;
  cached_ = true;
  // A value or a "{}" marks a composed key. Other text goes through show(), which also recognises
  // an already filled one.
  if (!value.empty() || text.find("{}") != std::string::npos)
    shown_ = localized(run(), text, value);
  else if (tables)
    shown_ = tables->show(text);
  else
    shown_ = text;
  return shown_;
}

}  // namespace qv
