#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace qv {

// RGBA pixels, 8 bits a channel, rows from the top.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  Color pixel(int x, int y) const;
  void setPixel(int x, int y, Color c);
  // GL counts rows from the bottom, files from the top.
  void flipRows();
};

// False with `error` set when the file is missing or not an image stb reads.
bool loadImage(const std::string& path, Image& out, std::string& error);
// The same for the bytes of a file already read.
bool decodeImage(std::span<const std::uint8_t> bytes, Image& out, std::string& error);
bool savePng(const std::string& path, const Image& image, std::string& error);

// The textures scenes name: "wallpaper", "carpet", "ceiling_tiles",
// "concrete", "metal_grating", "static". Deterministic; false for another name.
bool proceduralTexture(const std::string& name, Image& out);

}  // namespace qv
