/*
 * Finds a font file, loads it whole into memory and answers metric and bitmap questions from it
 * through stb_truetype; it also decodes UTF-8. open() has to succeed before the metric methods,
 * which read the parsed font info and the vertical metrics it stores. Pixel sizes become a scale
 * factor at the time of the call, so one open face serves several sizes.
 */
#include "platform/render/font_face.h"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif
#include <stb_truetype.h>

#include <cstdio>

namespace qv {

struct FontFace::Info {
  stbtt_fontinfo font;
};

#ifdef __EMSCRIPTEN__
// The page packs the face the game ships with; a browser has no font lookup.
std::string findCjkFont(std::string& error) {
  const char* packed = "/fonts/wqy-microhei.ttc";
  if (std::FILE* f = std::fopen(packed, "rb")) {
    std::fclose(f);
    return packed;
  }
  error = std::string("the page has no font at ") + packed;
  return {};
}
#else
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
    // FcFontMatch returns the closest font even when it lacks Chinese, so the match must contain
    // U+5DF2 before its file is taken.
    if (match && FcPatternGetCharSet(match, FC_CHARSET, 0, &chars) == FcResultMatch &&
        FcCharSetHasChar(chars, 0x5DF2) &&
        FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      // The string belongs to the pattern, so it is copied before the pattern is destroyed.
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
#endif

std::uint32_t nextCodepoint(std::string_view s, std::size_t& i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = byte(i);
  int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
  // A stray continuation byte, or a sequence cut off by the end, uses up one byte, so a caller's
  // loop moves on. On entry i must be below the size.
  if (extra < 0 || i + std::size_t(extra) >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  // The mask keeps the lead byte's payload. For E5 B7 B2, extra is 2 and the mask 0x0F, so E5
  // gives 5 and the next two bytes add six bits each, making 0x5DF2.
  std::uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    unsigned char next = byte(i + std::size_t(k));
    if ((next & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = cp << 6 | (next & 0x3F);
  }
  i += std::size_t(extra) + 1;
  return cp;
}

FontFace::FontFace() : info_(std::make_unique<Info>()) {}

FontFace::~FontFace() = default;

bool FontFace::open(const std::string& requested, std::string& error) {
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
  int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
  // data_ is filled only after this parse succeeds, so isOpen() stays false when a first open
  // fails.
  if (offset < 0 || !stbtt_InitFont(&info_->font, data.data(), offset)) {
    error = "font " + file + ": not a TrueType font";
    return false;
  }
  data_ = std::move(data);
  // stbtt keeps a pointer into the bytes: they moved, so point it again.
  stbtt_InitFont(&info_->font, data_.data(), offset);
  stbtt_GetFontVMetrics(&info_->font, &ascent_, &descent_, &gap_);
  file_ = file;
  return true;
}

// Factor from font units to pixels. With ascent 800, descent -200 and px 20 it is 20 / 1000 =
// 0.02.
float FontFace::scale(int px) const {
  return stbtt_ScaleForPixelHeight(&info_->font, float(px));
}

bool FontFace::covers(std::uint32_t cp) const {
  return info_ && stbtt_FindGlyphIndex(&info_->font, int(cp)) != 0;
}

float FontFace::advance(std::uint32_t cp, int px) const {
  int advance, bearing;
  stbtt_GetCodepointHMetrics(&info_->font, int(cp), &advance, &bearing);
  return float(advance) * scale(px);
}

float FontFace::kerning(std::uint32_t a, std::uint32_t b, int px) const {
  return float(stbtt_GetCodepointKernAdvance(&info_->font, int(a), int(b))) * scale(px);
}

float FontFace::lineHeight(int px) const {
  // Descent is normally negative, so subtracting it adds its depth: 800, -200 and a gap of 100
  // give 1100 units, or 22 pixels at scale 0.02.
  return float(ascent_ - descent_ + gap_) * scale(px);
}

float FontFace::ascent(int px) const {
  return float(ascent_) * scale(px);
}

void FontFace::bitmapBox(std::uint32_t cp, int px, int& x0, int& y0, int& x1, int& y1) const {
  float s = scale(px);
  stbtt_GetCodepointBitmapBox(&info_->font, int(cp), s, s, &x0, &y0, &x1, &y1);
}

void FontFace::rasterise(std::uint32_t cp, int px, unsigned char* out, int width,
                         int height) const {
  float s = scale(px);
  // The second width is the row stride, so rows are packed and out needs width * height bytes.
  stbtt_MakeCodepointBitmap(&info_->font, out, width, height, width, s, s, int(cp));
}

}  // namespace qv
