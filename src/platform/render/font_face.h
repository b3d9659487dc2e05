#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// A font file's metrics and outlines, without any GL: the atlas rasterises
// from it, and text is measured and wrapped with it where nothing draws (a
// headless run's layout report).
class FontFace {
 public:
  FontFace();
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // `file` empty: the system's CJK face by fontconfig. False with `error`
  // naming the file or the lookup that failed.
  bool open(const std::string& file, std::string& error);
  bool isOpen() const { return !data_.empty(); }
  const std::string& file() const { return file_; }

  // False where the face has no glyph and the text would show a box.
  bool covers(std::uint32_t codepoint) const;

  // Pixels at `pixelSize`, the height from descender to ascender.
  float advance(std::uint32_t codepoint, int pixelSize) const;
  float kerning(std::uint32_t a, std::uint32_t b, int pixelSize) const;
  float lineHeight(int pixelSize) const;
  float ascent(int pixelSize) const;

  // The glyph's bitmap box around the pen, y down from the baseline.
  void bitmapBox(std::uint32_t codepoint, int pixelSize, int& x0, int& y0, int& x1, int& y1) const;
  void rasterise(std::uint32_t codepoint, int pixelSize, unsigned char* out, int width,
                 int height) const;

 private:
  float scale(int pixelSize) const;

  struct Info;
  std::string file_;
  std::vector<unsigned char> data_;
  std::unique_ptr<Info> info_;
  int ascent_ = 0, descent_ = 0, gap_ = 0;
};

// The file fontconfig offers for Chinese text, or empty with `error` set.
std::string findCjkFont(std::string& error);

// The next code point of UTF-8 text, advancing `i`; U+FFFD for a bad byte.
std::uint32_t nextCodepoint(std::string_view text, std::size_t& i);

}  // namespace qv
