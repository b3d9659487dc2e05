#pragma once

// A hidden window drawn offscreen, so render benchmarks need no display.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/render/detail/gl_window.h"

namespace qv::bench {

// Null, with the benchmark skipped and told why, where no GL context opens.
inline std::unique_ptr<GlWindow> openOffscreenWindow(benchmark::State& state, int width,
                                                     int height) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::string error;
  auto window =
      GlWindow::open({.width = width, .height = height, .hidden = true, .vsync = false}, error);
  if (!window)
    state.SkipWithError(("no GL context: " + error).c_str());
  return window;
}

}  // namespace qv::bench
