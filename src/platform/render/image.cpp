/*
 * Converts between stored 8-bit pixels and float colours, and reads and writes picture files
 * through stb. Both loaders copy stb's buffer into the image and then free it, and they leave the
 * output untouched when decoding fails. The pixel accessors index directly, so x and y must lie
 * inside the picture.
 */
#include "platform/render/image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>

namespace qv {

Color Image::pixel(int x, int y) const {
  const std::uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Image::setPixel(int x, int y, Color c) {
  std::uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
  float v[4] = {c.r, c.g, c.b, c.a};
  // Clamping keeps the value within a byte and rounding picks the nearest step: 0.5 becomes 127.5
  // and is stored as 128.
  for (int i = 0; i < 4; ++i)
    p[i] = std::uint8_t(std::lround(std::clamp(v[i], 0.0f, 1.0f) * 255.0f));
}

void Image::flipRows() {
  std::size_t row = std::size_t(width) * 4;
  // Stops halfway, as going on would swap the rows back. With height 3, rows 0 and 2 trade places
  // and row 1 stays.
  for (int y = 0; y < height / 2; ++y) {
    std::swap_ranges(rgba.begin() + std::ptrdiff_t(y * row),
                     rgba.begin() + std::ptrdiff_t((y + 1) * row),
                     rgba.begin() + std::ptrdiff_t((height - 1 - y) * row));
  }
}

bool loadImage(const std::string& path, Image& out, std::string& error) {
  int w = 0, h = 0, channels = 0;
  // The final 4 forces RGBA output, so the copy below multiplies by 4 and not by channels, which
  // reports what the file had.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!data) {
    const char* why = stbi_failure_reason();
    error = path + ": " + (why ? why : "cannot read");
    return false;
  }
  out.width = w;
  out.height = h;
  out.rgba.assign(data, data + std::size_t(w) * h * 4);
  stbi_image_free(data);
  return true;
}

bool decodeImage(std::span<const std::uint8_t> bytes, Image& out, std::string& error) {
  int w = 0, h = 0, channels = 0;
  // stb takes the length as an int, so a larger size would not survive the cast below.
  if (bytes.size() > std::size_t(INT_MAX)) {
    error = "too large";
    return false;
  }
  unsigned char* data =
      stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels, 4);
  if (!data) {
    const char* why = stbi_failure_reason();
    error = why ? why : "not an image";
    return false;
  }
  out.width = w;
  out.height = h;
  out.rgba.assign(data, data + std::size_t(w) * h * 4);
  stbi_image_free(data);
  return true;
}

bool savePng(const std::string& path, const Image& image, std::string& error) {
  if (image.width <= 0 || image.height <= 0) {
    error = path + ": empty picture";
    return false;
  }
  // Cleared first, or an error left by an earlier call could end up in the message.
  errno = 0;
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                      image.width * 4)) {
    error = path + ": cannot write" + (errno ? std::string(": ") + std::strerror(errno) : "");
    return false;
  }
  return true;
}

}  // namespace qv
