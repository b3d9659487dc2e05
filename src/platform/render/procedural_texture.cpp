/*
 * Paints 256 by 256 images from integer hashes, so a name gives the same pixels each time.
 * proceduralTexture() picks a painter by name and calls it once per pixel; the painters vary a
 * base colour with per-pixel hash2() grain and fractal() blotches. An unknown name returns false
 * with the image untouched, and ScenePass::texture() then tries an image file.
 */
#include <cmath>
#include <cstdint>

#include "platform/render/image.h"

namespace qv {

namespace {

constexpr int kSize = 256;

// Unsigned arithmetic makes the overflow well defined. The low 16 bits give a value from 0 to 1
// inclusive.
float hash2(int x, int y, std::uint32_t seed) {
  std::uint32_t n =
      std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + seed * 2246822519u;
  n = (n ^ (n >> 13)) * 1274126177u;
  return float((n ^ (n >> 16)) & 0xffffu) / 65535.0f;
}

// Smooth noise that wraps at the texture's edge, so tiles repeat seamlessly.
float valueNoise(float x, float y, int period, std::uint32_t seed) {
  int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  float fx = x - float(x0), fy = y - float(y0);
  auto at = [&](int i, int j) {
    // The second modulo handles negative coordinates: with period 8, 8 maps to 0 and -1 maps to 7.
    return hash2(((i % period) + period) % period, ((j % period) + period) % period, seed);
  };
  // Eases the fraction so the slope is zero at lattice points and cells join without creases; 0.25
  // becomes about 0.156.
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx;
  float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx;
  return a + (b - a) * fy;
}

float fractal(int x, int y, std::uint32_t seed) {
  float sum = 0, weight = 0.5f;
  for (int octave = 0; octave < 4; ++octave) {
    // Periods 8, 16, 32 and 64 give cells of 32, 16, 8 and 4 pixels. Pixel 256 would land on
    // lattice point 8, which wraps to 0, so each octave tiles.
    int period = 8 << octave;
    float scale = float(period) / kSize;
    sum += valueNoise(x * scale, y * scale, period, seed + octave) * weight;
    weight *= 0.5f;
  }
  // The weights 0.5, 0.25, 0.125 and 0.0625 add up to 0.9375, so this brings the sum back to 0..1.
  return sum / 0.9375f;
}

Color shade(Color c, float k) {
  return {c.r * k, c.g * k, c.b * k, 1};
}

Color wallpaper(int x, int y) {
  // Pale yellow with darker vertical stripes and damp blotches.
  Color base{0.82f, 0.74f, 0.42f, 1};
  // 32 divides 256, so the stripes also meet across the texture's edge.
  bool stripe = (x % 32) < 6;
  float damp = fractal(x, y, 11);
  float k = (stripe ? 0.86f : 1.0f) * (0.85f + 0.15f * damp);
  if (damp > 0.72f)
    k *= 0.85f;
  return shade(base, k);
}

Color carpet(int x, int y) {
  Color base{0.62f, 0.55f, 0.34f, 1};
  float fibre = hash2(x, y, 3);
  float stain = fractal(x, y, 7);
  return shade(base, (0.78f + 0.22f * fibre) * (stain > 0.68f ? 0.8f : 1.0f));
}

Color ceilingTiles(int x, int y) {
  // Four tiles a texture; the lower-left one is a light panel.
  int tx = x % 128, ty = y % 128;
  // Each tile draws only its two low edges; the next tile's line closes the other sides.
  bool grout = tx < 3 || ty < 3;
  if (grout)
    return {0.45f, 0.43f, 0.38f, 1};
  bool panel = x >= 128 && y >= 128;
  if (panel)
    return {1.0f, 0.98f, 0.9f, 1};
  float speck = hash2(x, y, 5) > 0.93f ? 0.85f : 1.0f;
  return shade({0.86f, 0.84f, 0.76f, 1}, speck * (0.92f + 0.08f * fractal(x, y, 9)));
}

Color concrete(int x, int y) {
  float n = fractal(x, y, 21);
  float grit = hash2(x, y, 22);
  // The factor runs from 0.72 to 1.03.
  return shade({0.55f, 0.55f, 0.54f, 1}, 0.75f + 0.25f * n + 0.06f * (grit - 0.5f));
}

Color metalGrating(int x, int y) {
  int gx = x % 32, gy = y % 32;
  bool bar = gx < 6 || gy < 6;
  if (!bar)
    return {0.06f, 0.06f, 0.07f, 1};
  // Halving x makes each scratch mark two pixels wide.
  float scratch = hash2(x / 2, y, 31);
  return shade({0.52f, 0.54f, 0.57f, 1}, 0.8f + 0.2f * scratch);
}

Color tvStatic(int x, int y) {
  float v = hash2(x, y, 41);
  return {v, v, v, 1};
}

}  // namespace

bool proceduralTexture(const std::string& name, Image& out) {
  Color (*paint)(int, int) = nullptr;
  if (name == "wallpaper")
    paint = wallpaper;
  else if (name == "carpet")
    paint = carpet;
  else if (name == "ceiling_tiles")
    paint = ceilingTiles;
  else if (name == "concrete")
    paint = concrete;
  else if (name == "metal_grating")
    paint = metalGrating;
  else if (name == "static")
    paint = tvStatic;
  else
    return false;
  out.width = out.height = kSize;
  out.rgba.assign(std::size_t(kSize) * kSize * 4, 255);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x)
      out.setPixel(x, y, paint(x, y));
  }
  return true;
}

}  // namespace qv
