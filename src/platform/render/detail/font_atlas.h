#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/detail/gl_api.h"
#include "platform/render/font_face.h"

namespace qv {

// A glyph placed in the atlas: pixel box relative to the pen on the
// baseline (y up) and its texture rectangle.
struct Glyph {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  float advance = 0;
  bool empty = true;
};

// A font file and the one-channel atlas its glyphs are rasterised into on
// first use, per pixel size, so any CJK text draws without a prebuilt table.
class FontAtlas {
 public:
  explicit FontAtlas(const GlApi& gl);
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  // `file` empty: the system's CJK face by fontconfig. False with `error`
  // naming the file or the lookup that failed.
  bool open(const std::string& file, std::string& error);
  bool isOpen() const { return face_.isOpen(); }
  const std::string& file() const { return face_.file(); }
  const FontFace& face() const { return face_; }

  const Glyph& glyph(std::uint32_t codepoint, int pixelSize);
  float lineHeight(int pixelSize) const { return face_.lineHeight(pixelSize); }
  float ascent(int pixelSize) const { return face_.ascent(pixelSize); }
  float kerning(std::uint32_t a, std::uint32_t b, int pixelSize) const {
    return face_.kerning(a, b, pixelSize);
  }
  GLuint texture() const { return texture_; }

 private:
  bool place(int w, int h, int& x, int& y);

  const GlApi& gl_;
  FontFace face_;
  GLuint texture_ = 0;
  int size_ = 1024;
  int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
  std::unordered_map<std::uint64_t, Glyph> glyphs_;
  std::vector<unsigned char> scratch_;
};

}  // namespace qv
