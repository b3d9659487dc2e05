/*
 * Rasterises glyphs on first request into one single-channel texture and hands back their quads
 * and texture coordinates from a cache. open() must succeed before glyph(), since it loads the
 * face and creates the texture. glyph() asks the face for the box, reserves room through place(),
 * uploads the pixels and stores the result.
 */
#include "platform/render/detail/font_atlas.h"

#include <algorithm>
#include <cmath>

namespace qv {

FontAtlas::FontAtlas(const GlApi& gl) : gl_(gl) {}

FontAtlas::~FontAtlas() {
  if (texture_)
    gl_.DeleteTextures(1, &texture_);
}

bool FontAtlas::open(const std::string& file, std::string& error) {
  if (!face_.open(file, error))
    return false;
  gl_.GenTextures(1, &texture_);
  gl_.BindTexture(GL_TEXTURE_2D, texture_);
  std::vector<unsigned char> blank(std::size_t(size_) * size_, 0);
  gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, size_, size_, 0, GL_RED, GL_UNSIGNED_BYTE, blank.data());
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return true;
}

// Fills shelves left to right and starts a new one below when the width runs out. A glyph 10 wide
// at x 1 moves the next to x 12, so one blank texel keeps linear filtering from mixing neighbours.
bool FontAtlas::place(int w, int h, int& x, int& y) {
  if (shelfX_ + w + 1 > size_) {
    shelfX_ = 1;
    shelfY_ += shelfHeight_ + 1;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h + 1 > size_)
    return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w + 1;
  shelfHeight_ = std::max(shelfHeight_, h);
  return true;
}

const Glyph& FontAtlas::glyph(std::uint32_t cp, int px) {
  // The size sits in the high 32 bits, so one code point at two sizes gets two entries.
  std::uint64_t key = std::uint64_t(px) << 32 | cp;
  auto it = glyphs_.find(key);
  if (it != glyphs_.end())
    return it->second;
  Glyph g;
  g.advance = face_.advance(cp, px);
  int x0, y0, x1, y1;
  face_.bitmapBox(cp, px, x0, y0, x1, y1);
  int w = x1 - x0, h = y1 - y0;
  int ax = 0, ay = 0;
  if (w > 0 && h > 0) {
    if (!place(w, h, ax, ay)) {
      // Full: start over; glyphs of this frame re-rasterise as they are met.
      glyphs_.clear();
      shelfX_ = shelfY_ = 1;
      shelfHeight_ = 0;
      place(w, h, ax, ay);
    }
    scratch_.assign(std::size_t(w) * h, 0);
    face_.rasterise(cp, px, scratch_.data(), w, h);
    gl_.BindTexture(GL_TEXTURE_2D, texture_);
    // Rows are w bytes with no padding, while GL by default expects each row to start on a
    // multiple of 4.
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl_.TexSubImage2D(GL_TEXTURE_2D, 0, ax, ay, w, h, GL_RED, GL_UNSIGNED_BYTE, scratch_.data());
    // stb's boxes run y down from the baseline; ours run up.
    g.x0 = float(x0);
    g.x1 = float(x1);
    g.y0 = float(-y1);
    g.y1 = float(-y0);
    float inv = 1.0f / float(size_);
    g.u0 = float(ax) * inv;
    g.u1 = float(ax + w) * inv;
    g.v0 = float(ay + h) * inv;  // bottom of the glyph
    g.v1 = float(ay) * inv;
    g.empty = false;
  }
  return glyphs_.emplace(key, g).first->second;
}

}  // namespace qv
