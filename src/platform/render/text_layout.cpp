/*
 * Breaks text into lines for a box and picks the pixel size at which they fit. layoutText() tries
 * the requested size first, then searches smaller ones; a trial goes through fitsAt(), which runs
 * a Wrapper over the text and then checks the height. Trials share the caller's TextLayout and
 * overwrite it, so the trial that runs last decides the result. Lines are byte ranges into the
 * caller's text, which has to outlive their use.
 */
#include "platform/render/text_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/render/font_face.h"

namespace qv {

bool breaksPerCharacter(std::uint32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x20000 && c <= 0x3FFFF);
}

namespace {

// Marks that stay with what comes before them: a line never starts with one.
bool closing(std::uint32_t c) {
  constexpr std::u32string_view kClosing = U"，。！？、；：）》」』】〉〕〗”’…‥·～—%,.!?;:)]}";
  return kClosing.find(char32_t(c)) != std::u32string_view::npos;
}

// Marks that stay with what follows them: a line never ends with one.
bool opening(std::uint32_t c) {
  constexpr std::u32string_view kOpening = U"（《「『【〈〔〖“‘([{";
  return kOpening.find(char32_t(c)) != std::u32string_view::npos;
}

float measure(const FontFace& face, std::string_view s, std::size_t begin, std::size_t end,
              int px) {
  float w = 0;
  std::uint32_t previous = 0;
  for (std::size_t i = begin; i < end;) {
    std::uint32_t cp = nextCodepoint(s, i);
    // Kerning needs a left neighbour; 0 means there is none yet.
    if (previous)
      w += face.kerning(previous, cp, px);
    w += face.advance(cp, px);
    previous = cp;
  }
  return w;
}

std::size_t skipSpaces(std::string_view s, std::size_t i) {
  while (i < s.size() && s[i] == ' ')
    ++i;
  return i;
}

class Wrapper {
 public:
  Wrapper(const FontFace& face, std::string_view s, float width, int px, TextLayout& out)
      : face_(face), s_(s), width_(width), px_(px), out_(out) {}

  // False when some line is wider than the box.
  bool run(bool cutWords) {
    out_.lineCount = 0;
    out_.brokeWord = false;
    out_.pixelSize = px_;
    out_.lineHeight = face_.lineHeight(px_);
    std::size_t start = 0;
    std::size_t breakAt = kNone, resumeAt = 0;
    float width = 0;
    std::uint32_t previous = 0;
    for (std::size_t i = 0; i < s_.size();) {
      const std::size_t at = i;
      const std::uint32_t cp = nextCodepoint(s_, i);
      if (cp == '\n') {
        emit(start, at);
        start = i;
        breakAt = kNone;
        width = 0;
        previous = 0;
        continue;
      }
      if (cp == ' ') {
        // Spaces may hang past the edge; the line can end before them.
        if (at > start && previous != ' ') {
          // The first space of a run sets the break. Leading spaces set none, as no word stands
          // before them.
          breakAt = at;
          resumeAt = i;
        }
        width += advance(previous, cp);
        previous = cp;
        continue;
      }
      if (at > start && previous != ' ' &&
          (breaksPerCharacter(cp) || breaksPerCharacter(previous)) && !closing(cp) &&
          !opening(previous)) {
        breakAt = at;
        resumeAt = at;
      }
      float a = advance(previous, cp);
      // With 10-pixel glyphs, no kerning and a 40-pixel box, "ab cd" overflows at d (40 + 10):
      // bytes 0 to 2 become a line, start moves to 3, and the width restarts at 10 for the c
      // already passed.
      while (width_ > 0 && width + a > width_ && at > start) {
        if (breakAt != kNone && breakAt > start) {
          emit(start, breakAt);
          start = skipSpaces(s_, resumeAt);
          breakAt = kNone;
          // The text after the break has already been walked, so it is measured afresh as the head
          // of the new line.
          width = start < at ? measure(face_, s_, start, at, px_) : 0;
          continue;
        }
        // No break is left on this line: either the word is cut before this character, or it runs
        // on and is left to the final width check.
        if (cutWords) {
          emit(start, at);
          start = at;
          width = 0;
          out_.brokeWord = true;
          a = face_.advance(cp, px_);
        }
        break;
      }
      width += a;
      previous = cp;
    }
    // The last line has no newline to end it; an empty text still gets one empty line here.
    emit(start, s_.size());
    bool fits = true;
    for (int l = 0; l < out_.lineCount; ++l) {
      TextLine& line = out_.lines[std::size_t(l)];
      // Measured again after trimming, since the running width counted trailing spaces.
      line.width = measure(face_, s_, line.begin, line.end, px_);
      // Half a pixel of rounding is not leaving the box.
      if (width_ > 0 && line.width > width_ + 0.5f)
        fits = false;
    }
    return fits;
  }

 private:
  static constexpr std::size_t kNone = std::size_t(-1);

  float advance(std::uint32_t previous, std::uint32_t cp) const {
    return face_.advance(cp, px_) + (previous ? face_.kerning(previous, cp, px_) : 0);
  }

  void emit(std::size_t begin, std::size_t end) {
    while (end > begin && s_[end - 1] == ' ')
      --end;
    if (out_.lineCount == TextLayout::kMaxLines) {
      // Out of lines: the rest stays on the last one.
      out_.lines[TextLayout::kMaxLines - 1].end = end;
      return;
    }
    out_.lines[std::size_t(out_.lineCount++)] = {begin, end, 0};
  }

  const FontFace& face_;
  std::string_view s_;
  float width_;
  int px_;
  TextLayout& out_;
};

bool tallEnough(const TextLayout& layout, float height) {
  // One pixel of slack absorbs rounding: three lines of 20.3 pass in a box of 60, as 60.9 <= 61.
  return height <= 0 || layout.lineHeight * float(layout.lineCount) <= height + 1;
}

bool fitsAt(const FontFace& face, std::string_view s, float width, float height, int px,
            bool cutWords, TextLayout& out) {
  bool wide = Wrapper(face, s, width, px, out).run(cutWords);
  out.fits = wide && tallEnough(out, height);
  return out.fits;
}

}  // namespace

void layoutText(const FontFace& face, std::string_view s, float width, float height, int px,
                TextLayout& out) {
  // Nothing can be measured, so the result has no lines and fits keeps its default of true.
  if (px <= 0 || !face.isOpen()) {
    out = {};
    return;
  }
  if (fitsAt(face, s, width, height, px, false, out))
    return;
  // At 24 pixels the floor is ceil(14.4) = 15, so sizes 15 to 23 are searched, starting at 19.
  const int floor = std::max(1, int(std::ceil(float(px) * kSmallestTextShare)));
  // Wrapping makes fitting all but monotonic in the size: halve the range.
  int best = 0;
  for (int lo = floor, hi = px - 1; lo <= hi;) {
    int mid = lo + (hi - lo) / 2;
    if (fitsAt(face, s, width, height, mid, false, out)) {
      best = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  // The last probe may have failed and left its lines in out, so the chosen size is laid out
  // again.
  if (best > 0)
    fitsAt(face, s, width, height, best, false, out);
  else
    fitsAt(face, s, width, height, floor, true, out);
}

}  // namespace qv
