#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qv {

class FontFace;

struct TextLine {
  std::size_t begin = 0, end = 0;
  float width = 0;
};

// How a text sits in its box: the pixel size it is drawn at and its lines,
// as byte ranges of the text.
struct TextLayout {
  static constexpr int kMaxLines = 64;
  std::array<TextLine, kMaxLines> lines;
  int lineCount = 0;
  int pixelSize = 0;
  float lineHeight = 0;
  // False when the text leaves its box even at its smallest size.
  bool fits = true;
  // A word longer than the box was cut across lines.
  bool brokeWord = false;
};

// How far a text shrinks, as a share of its size, before a word longer than
// its box is cut.
inline constexpr float kSmallestTextShare = 0.6f;

// Lines wrap at spaces, and between CJK characters (but never before a
// closing mark nor after an opening one); newlines always break. A text that
// does not fit its box at `pixelSize` takes the largest smaller size that
// does, down to the floor, where a word wider than the box is cut. A width
// or height of 0 or less leaves that axis unbounded. Allocates nothing.
void layoutText(const FontFace& face, std::string_view text, float width, float height,
                int pixelSize, TextLayout& out);

// Scripts written without spaces, whose characters each may end a line.
bool breaksPerCharacter(std::uint32_t codepoint);

}  // namespace qv
