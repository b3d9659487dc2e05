#include "ui_textures.h"

#include <algorithm>
#include <cmath>

namespace icons {

namespace {

float smoothstep(float edge0, float edge1, float x) {
  float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// Coverage of a band between two radii, a pixel wide at each edge.
float band(float r, float inner, float outer, float pixel) {
  return smoothstep(inner - pixel, inner + pixel, r) *
         (1 - smoothstep(outer - pixel, outer + pixel, r));
}

qv::Image blank(int width, int height) {
  qv::Image image;
  image.width = width;
  image.height = height;
  image.rgba.assign(std::size_t(width) * height * 4, 0);
  return image;
}

// Each pixel from its position in [-1, 1] (y up) and the size of a pixel there.
template <class Shade>
qv::Image drawRound(int size, Shade shade) {
  qv::Image image = blank(size, size);
  const float pixel = 2.0f / float(size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      float px = (float(x) + 0.5f) * pixel - 1, py = 1 - (float(y) + 0.5f) * pixel;
      image.setPixel(x, y, shade(px, py, pixel));
    }
  }
  return image;
}

// The joystick's base: a ring with a faint floor and a chevron at each of
// the four directions it walks.
qv::Image joystickRing() {
  return drawRound(256, [](float x, float y, float pixel) {
    float r = std::sqrt(x * x + y * y);
    float ring = band(r, 0.84f, 0.96f, pixel);
    float floor = 0.22f * (1 - smoothstep(0.84f - pixel, 0.84f + pixel, r));
    float chevron = 0;
    for (int k = 0; k < 4; ++k) {
      float a = float(k) * 1.5707963f;
      // Along the direction and across it.
      float along = x * std::cos(a) + y * std::sin(a);
      float across = -x * std::sin(a) + y * std::cos(a);
      float tip = 0.74f, depth = 0.1f;
      float v = tip - std::abs(across) * 0.9f;
      float inside = smoothstep(v - depth - pixel, v - depth + pixel, along) *
                     (1 - smoothstep(v - pixel, v + pixel, along)) *
                     (1 - smoothstep(0.16f - pixel, 0.16f + pixel, std::abs(across)));
      chevron = std::max(chevron, inside);
    }
    float a = std::max({ring, floor, 0.85f * chevron});
    return qv::Color{1, 1, 1, a};
  });
}

// The knob: a disc, lighter towards the top, with a darker rim.
qv::Image joystickKnob() {
  return drawRound(128, [](float x, float y, float pixel) {
    float r = std::sqrt(x * x + y * y);
    float disc = 1 - smoothstep(0.92f - pixel, 0.92f + pixel, r);
    float light = 0.78f + 0.22f * std::clamp(0.5f + 0.5f * (y * 0.7f - r * 0.3f), 0.0f, 1.0f);
    float rim = smoothstep(0.72f, 0.9f, r);
    float shade = light * (1 - 0.35f * rim);
    return qv::Color{shade, shade, shade, disc};
  });
}

// Darkness creeping in from the edges; stretched over the screen.
qv::Image vignette() {
  return drawRound(256, [](float x, float y, float) {
    float r = std::sqrt(x * x + y * y) / 1.41421356f;
    float a = smoothstep(0.25f, 1.0f, r);
    return qv::Color{1, 1, 1, std::pow(a, 1.3f)};
  });
}

// A curtain twice the screen's height: opaque in its upper half, fading out
// down its lower half. Slid down over the screen it darkens from the top.
qv::Image curtain() {
  qv::Image image = blank(8, 256);
  for (int y = 0; y < image.height; ++y) {
    float t = (float(y) + 0.5f) / float(image.height);
    float a = t < 0.5f ? 1 : 1 - smoothstep(0.5f, 1.0f, t);
    for (int x = 0; x < image.width; ++x)
      image.setPixel(x, y, {1, 1, 1, a});
  }
  return image;
}

void fill(qv::Image& image, int x0, int y0, int x1, int y1, qv::Color c) {
  for (int y = std::max(0, y0); y < std::min(image.height, y1); ++y) {
    for (int x = std::max(0, x0); x < std::min(image.width, x1); ++x)
      image.setPixel(x, y, c);
  }
}

// The face of the ID card: a coloured band, a photo, lines of print, a chip.
qv::Image idCardFace() {
  qv::Image image = blank(256, 162);
  fill(image, 0, 0, 256, 162, {0.93f, 0.95f, 0.97f, 1});
  fill(image, 0, 0, 256, 26, {0.2f, 0.36f, 0.62f, 1});
  fill(image, 14, 40, 84, 128, {0.55f, 0.6f, 0.66f, 1});
  fill(image, 34, 54, 64, 84, {0.82f, 0.72f, 0.62f, 1});
  fill(image, 26, 88, 72, 128, {0.3f, 0.34f, 0.42f, 1});
  const int lines[][2] = {{44, 150}, {60, 200}, {76, 180}, {92, 210}, {108, 160}};
  for (const auto& l : lines)
    fill(image, 100, l[0], l[1] + 30, l[0] + 6, {0.35f, 0.38f, 0.45f, 1});
  fill(image, 196, 108, 236, 140, {0.85f, 0.72f, 0.35f, 1});
  fill(image, 0, 146, 256, 152, {0.75f, 0.2f, 0.18f, 1});
  return image;
}

}  // namespace

std::vector<UiTexture> uiTextures() {
  return {
      {"ui/joystick_ring.png", joystickRing()}, {"ui/joystick_knob.png", joystickKnob()},
      {"ui/vignette.png", vignette()},          {"ui/curtain.png", curtain()},
      {"items/id_card.png", idCardFace()},
  };
}

}  // namespace icons
