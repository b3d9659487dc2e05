#pragma once

#include <memory>
#include <string>

#include "platform/render/detail/gl_api.h"

struct SDL_Window;

namespace qv {

struct GlWindowOptions {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  // Only an OpenGL ES 3.0 context, as phones run. Otherwise desktop GL 3.3
  // core first, and ES 3.0 where the driver offers no desktop GL 3.3.
  bool gles = false;
  bool hidden = false;
  bool vsync = true;
  std::string title = "Quorvale";
};

// Keeps the loaded GL driver libraries mapped until the process ends.
void pinGlDrivers();

// An SDL window with a current GL context and its entry points. Under
// SDL_VIDEODRIVER=offscreen it is a pbuffer on EGL: no display needed.
class GlWindow {
 public:
  // Null, with `error` saying which step failed, when there is no video
  // device or no context of the kinds asked for.
  static std::unique_ptr<GlWindow> open(const GlWindowOptions& options, std::string& error);
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  const GlApi& gl() const { return gl_; }
  bool isEs() const { return gl_.es; }
  SDL_Window* sdlWindow() const { return window_; }
  void drawableSize(int& width, int& height) const;
  // Shows the frame once the one before it has finished on the GPU: at most
  // one frame in flight, so the loop never runs ahead of the renderer and
  // queued frames never pile up in the driver.
  void swap();
  void setFullscreen(bool fullscreen);
  // "4.5 (Core Profile) Mesa ..., llvmpipe": for logs and benchmark labels.
  std::string description() const;

 private:
  GlWindow() = default;
  static std::unique_ptr<GlWindow> openWith(const GlWindowOptions& options, bool es,
                                            std::string& error);
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  GlApi gl_;
  GLsync inFlight_ = nullptr;
};

}  // namespace qv
