#include "platform/render/detail/gl_window.h"

#include <SDL2/SDL.h>

namespace qv {

std::unique_ptr<GlWindow> GlWindow::open(const GlWindowOptions& o, std::string& error) {
  if (o.gles)
    return openWith(o, true, error);
  std::string coreError;
  if (std::unique_ptr<GlWindow> w = openWith(o, false, coreError))
    return w;
  // Phones' drivers offer GL ES only; the renderer's shaders are ES 3.0 anyway.
  // The closed window's hide and focus events would pause the game.
  SDL_FlushEvent(SDL_WINDOWEVENT);
  std::string esError;
  if (std::unique_ptr<GlWindow> w = openWith(o, true, esError))
    return w;
  error = coreError + "; " + esError;
  return nullptr;
}

// A window of its own for each kind of context: on X11 the window's visual,
// and whether GLX or EGL drives it, follow the attributes set before it opens.
std::unique_ptr<GlWindow> GlWindow::openWith(const GlWindowOptions& o, bool es,
                                             std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no video device: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<GlWindow> w(new GlWindow());
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.fullscreen)
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (o.hidden)
    flags |= SDL_WINDOW_HIDDEN;
  w->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                o.width, o.height, flags);
  if (!w->window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  // A failed attempt loads the drivers too; the next one must meet them as
  // they were left (GL ES after a refused desktop context).
  pinGlDrivers();
  if (!w->context_) {
    error = std::string(es ? "no OpenGL ES 3.0 context: " : "no OpenGL 3.3 core context: ") +
            SDL_GetError();
    return nullptr;
  }
  if (const char* missing = w->gl_.load(&SDL_GL_GetProcAddress)) {
    error = std::string("the GL driver lacks ") + missing;
    return nullptr;
  }
  w->gl_.es = es;
  SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
  return w;
}

// Also runs on a half-opened window, hence the checks. The fence is deleted while its context
// lives, and the context before its window.
GlWindow::~GlWindow() {
  if (inFlight_)
    gl_.DeleteSync(inFlight_);
  if (context_)
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_)
    SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlWindow::drawableSize(int& width, int& height) const {
  SDL_GL_GetDrawableSize(window_, &width, &height);
}

void GlWindow::swap() {
#ifdef __EMSCRIPTEN__
  // WebGL2 allows no client wait on a fence; the page shows the frame when
  // the frame callback returns, and the browser paces what is in flight.
  SDL_GL_SwapWindow(window_);
#else
  if (inFlight_) {
    // A second at most: a driver that never signals must not hang the game.
    gl_.ClientWaitSync(inFlight_, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000);
    gl_.DeleteSync(inFlight_);
  }
  SDL_GL_SwapWindow(window_);
  inFlight_ = gl_.FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
#endif
}

void GlWindow::setFullscreen(bool fullscreen) {
  SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

std::string GlWindow::description() const {
  auto text = [&](GLenum e) {
    const GLubyte* s = gl_.GetString(e);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  return text(GL_VERSION) + ", " + text(GL_RENDERER);
}

}  // namespace qv
