/*
 * Finds and loads a font, decodes UTF-8, and rasterises glyphs on demand into one square texture.
 * open() must succeed before metrics or glyphs are asked for, since they read the font it sets up.
 * glyph() looks in the cache first, and on a miss takes a spot from place(), uploads the bitmap
 * and stores the result. When the texture is full the whole cache is dropped and packing starts
 * again.
 */
#include "platform/render/font_atlas.h"

#include <fontconfig/fontconfig.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace qv {

// Keeps the stb type out of the header; the destructor is defined in this file because unique_ptr
// needs the complete type to delete it.
struct FontAtlas::Info {
  stbtt_fontinfo font;
};

std::string findCjkFont(std::string& error) {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) {
    error = "fontconfig has no configuration";
    return {};
  }
  std::string found;
  // The face we ship with, then any face fontconfig says covers Chinese.
  for (const char* query : {"WenQuanYi Micro Hei:lang=zh-cn", ":lang=zh-cn"}) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(query));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcCharSet* chars = nullptr;
    FcChar8* file = nullptr;
    // A match is only fontconfig's nearest face and may lack Chinese, so one sample character is
    // looked up in its character set before the file is accepted.
    if (match && FcPatternGetCharSet(match, FC_CHARSET, 0, &chars) == FcResultMatch &&
        FcCharSetHasChar(chars, 0x5DF2) &&
        FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      // Copied now because the file string belongs to the pattern destroyed below.
      found = reinterpret_cast<const char*>(file);
    }
    if (match)
      FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    if (!found.empty())
      break;
  }
  FcConfigDestroy(config);
  if (found.empty())
    error = "fontconfig knows no font with Chinese glyphs (install fonts-wqy-microhei)";
  return found;
}

// Needs `i` inside the text. For E4 B8 AD the lead byte means two more bytes and keeps its low
// bits, 4; adding six bits from each of the others gives U+4E2D, and `i` moves by 3.
std::uint32_t nextCodepoint(std::string_view s, std::size_t& i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = byte(i);
  int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
  // A stray continuation byte or a sequence cut off by the end of the text consumes one byte, so
  // decoding still advances.
  if (extra < 0 || i + std::size_t(extra) >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  std::uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    unsigned char next = byte(i + std::size_t(k));
    if ((next & 0xC0) != 0x80) {
      // Only the lead byte is skipped, so the byte that broke the sequence is read again as a
      // possible start.
      ++i;
      return 0xFFFD;
    }
    cp = cp << 6 | (next & 0x3F);
  }
  i += std::size_t(extra) + 1;
  return cp;
}

FontAtlas::FontAtlas(const GlApi& gl) : gl_(gl), info_(std::make_unique<Info>()) {}

FontAtlas::~FontAtlas() {
  if (texture_)
    gl_.DeleteTextures(1, &texture_);
}

bool FontAtlas::open(const std::string& requested, std::string& error) {
  std::string file = requested.empty() ? findCjkFont(error) : requested;
  if (file.empty())
    return false;
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) {
    error = "font " + file + ": cannot read";
    return false;
  }
  std::vector<unsigned char> data;
  unsigned char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
    data.insert(data.end(), buffer, buffer + n);
  std::fclose(f);
  // Index 0 also picks the first face when the file is a font collection.
  int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&info_->font, data.data(), offset)) {
    error = "font " + file + ": not a TrueType font";
    return false;
  }
  data_ = std::move(data);
  // stbtt keeps a pointer into the bytes: they moved, so point it again.
  stbtt_InitFont(&info_->font, data_.data(), offset);
  file_ = file;
  gl_.GenTextures(1, &texture_);
  gl_.BindTexture(GL_TEXTURE_2D, texture_);
  std::vector<unsigned char> blank(std::size_t(size_) * size_, 0);
  // Rows are one byte per texel with no padding, while GL by default expects rows aligned to 4
  // bytes.
  gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, size_, size_, 0, GL_RED, GL_UNSIGNED_BYTE, blank.data());
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return true;
}

// Descent is negative below the baseline, so subtracting it adds. With ascent 800, descent -200,
// gap 100 and 20 px the scale is 0.02 and the line is 22 px high.
float FontAtlas::lineHeight(int px) const {
  int ascent, descent, gap;
  stbtt_GetFontVMetrics(&info_->font, &ascent, &descent, &gap);
  return float(ascent - descent + gap) * stbtt_ScaleForPixelHeight(&info_->font, float(px));
}

float FontAtlas::ascent(int px) const {
  int ascent, descent, gap;
  stbtt_GetFontVMetrics(&info_->font, &ascent, &descent, &gap);
  return float(ascent) * stbtt_ScaleForPixelHeight(&info_->font, float(px));
}

float FontAtlas::kerning(std::uint32_t a, std::uint32_t b, int px) const {
  return float(stbtt_GetCodepointKernAdvance(&info_->font, int(a), int(b))) *
         stbtt_ScaleForPixelHeight(&info_->font, float(px));
}

// Fills shelves from left to right, each as tall as its tallest glyph. A one-texel gap around
// every box keeps linear filtering from picking up a neighbour: a 10 wide glyph at x 1 puts the
// next at x 12. False means no height is left.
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

// The returned reference lasts until a later call finds the atlas full and clears the map; adding
// other glyphs does not move it.
const Glyph& FontAtlas::glyph(std::uint32_t cp, int px) {
  // Size in the high half and code point in the low half, so each pixel size has its own entry.
  std::uint64_t key = std::uint64_t(px) << 32 | cp;
  auto it = glyphs_.find(key);
  if (it != glyphs_.end())
    return it->second;
  Glyph g;
  float scale = stbtt_ScaleForPixelHeight(&info_->font, float(px));
  int advance, bearing;
  stbtt_GetCodepointHMetrics(&info_->font, int(cp), &advance, &bearing);
  g.advance = float(advance) * scale;
  int x0, y0, x1, y1;
  stbtt_GetCodepointBitmapBox(&info_->font, int(cp), scale, scale, &x0, &y0, &x1, &y1);
  int w = x1 - x0, h = y1 - y0;
  int ax = 0, ay = 0;
  // A glyph without a bitmap, such as a space, takes no atlas room and stays `empty`, but is still
  // cached for its advance.
  if (w > 0 && h > 0) {
    if (!place(w, h, ax, ay)) {
      // Full: start over; glyphs of this frame re-rasterise as they are met.
      glyphs_.clear();
      shelfX_ = shelfY_ = 1;
      shelfHeight_ = 0;
      place(w, h, ax, ay);
    }
    scratch_.assign(std::size_t(w) * h, 0);
    stbtt_MakeCodepointBitmap(&info_->font, scratch_.data(), w, h, w, scale, scale, int(cp));
    gl_.BindTexture(GL_TEXTURE_2D, texture_);
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl_.TexSubImage2D(GL_TEXTURE_2D, 0, ax, ay, w, h, GL_RED, GL_UNSIGNED_BYTE, scratch_.data());
    // stb's boxes run y down from the baseline; ours run up.
    g.x0 = float(x0);
    g.x1 = float(x1);
    // A box from y -15 to 3 in stb's terms becomes -3 to 15 here, so the two ends swap as well as
    // change sign.
    g.y0 = float(-y1);
    g.y1 = float(-y0);
    float inv = 1.0f / float(size_);
    g.u0 = float(ax) * inv;
    g.u1 = float(ax + w) * inv;
    // The bitmap's first row is the glyph's top, so the bottom edge has the larger v.
    g.v0 = float(ay + h) * inv;  // bottom of the glyph
    g.v1 = float(ay) * inv;
    g.empty = false;
  }
  return glyphs_.emplace(key, g).first->second;
}

}  // namespace qv
