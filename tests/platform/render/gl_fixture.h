#pragma once
// A small offscreen GL context for render tests. SDL's offscreen driver
// gives a pbuffer on EGL, so no display is needed; without any GL at all
// the tests skip and say why.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/animation/animation_system.h"
#include "platform/core/run.h"
#include "platform/render/detail/gl_window.h"
#include "platform/render/image.h"
#include "platform/render/register_types.h"
#include "platform/render/renderer.h"

namespace qv::test {

inline Registry& renderRegistry() {
  static Registry r = [] {
    Registry reg;
    registerRenderTypes(reg);
    return reg;
  }();
  return r;
}

class GlTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 160;
  static constexpr int kHeight = 120;

  void SetUp() override { open(false); }

  // A fresh run and renderer on a context of the kind asked for: GL ES only,
  // or the game's own choice (desktop GL, ES where the driver lacks it).
  void open(bool gles) {
    run.reset();
    window.reset();
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    window = GlWindow::open(
        {.width = kWidth, .height = kHeight, .gles = gles, .hidden = true, .vsync = false}, error);
    if (!window)
      GTEST_SKIP() << "no GL context on this machine: " << error;
    // A driver told to offer less than desktop GL 3.3 leaves GL ES.
    const char* version = std::getenv("MESA_GL_VERSION_OVERRIDE");
    if (version && std::string(version) < "3.3") {
      ASSERT_TRUE(window->isEs());
      ASSERT_EQ(window->description().rfind("OpenGL ES", 0), 0u) << window->description();
    }
    run = std::make_unique<qv::Run>(renderRegistry(), RunOptions{.echoLog = false});
    // The renderer draws the screen and particle effects this system keeps.
    installAnimation(*run, QV_SOURCE_DIR "/content");
    renderer = &installRenderer(*run, window->gl(),
                                {.contentDir = QV_SOURCE_DIR "/content", .fontFile = ""});
    renderer->setScreenSize(kWidth, kHeight);
    ASSERT_TRUE(renderer->ready(error)) << error;
  }
  void TearDown() override {
    run.reset();
    window.reset();
  }

  Image frame() {
    run->frame(1.0f / 60);
    return renderer->readPixels();
  }

  std::unique_ptr<GlWindow> window;
  std::unique_ptr<qv::Run> run;
  Renderer* renderer = nullptr;
};

// Mean colour of a box of pixels, rows from the top.
inline Color meanColor(const Image& image, int x0, int y0, int x1, int y1) {
  Color sum{0, 0, 0, 0};
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      Color c = image.pixel(x, y);
      sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, 0};
      ++n;
    }
  }
  return {sum.r / float(n), sum.g / float(n), sum.b / float(n), 1};
}

}  // namespace qv::test
