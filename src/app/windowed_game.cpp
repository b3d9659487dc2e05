#include "app/windowed_game.h"

#include <SDL2/SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "app/debug_overlay.h"
#include "app/desktop_controls.h"
#include "app/live_reload.h"
#include "app/pause_menu.h"
#include "app/run_stats.h"
#include "platform/audio/audio_system.h"
#include "platform/core/run.h"
#include "platform/core/stopwatch.h"
#include "platform/input/detail/sdl_input_source.h"
#include "platform/input/haptics.h"
#include "platform/input/input_system.h"
#include "platform/render/detail/gl_window.h"
#include "platform/render/renderer.h"
#include "settings/quality_presets.h"

namespace qv {

bool parseWindowSize(const std::string& text, int& width, int& height) {
  auto x = text.find('x');
  if (x == std::string::npos)
    return false;
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  auto [p1, e1] = std::from_chars(begin, begin + x, width);
  auto [p2, e2] = std::from_chars(begin + x + 1, end, height);
  return e1 == std::errc() && e2 == std::errc() && p1 == begin + x && p2 == end && width > 0 &&
         height > 0 && width <= 16384 && height <= 16384;
}

namespace {

// Wall time, so what reads real time (the frame-rate readout) sees the frames
// as long as they were, not as the run's capped frame time.
double wallSeconds() {
  return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

bool writeScreenshot(Renderer& renderer, const std::string& path, Run& run) {
  std::string error;
  if (savePng(path, renderer.readPixels(), error))
    return true;
  run.log().error("screenshot: " + error);
  return false;
}

// The window's side of a run: events, pause on focus loss, pacing.
class WindowedGame {
 public:
  WindowedGame(Run& run, Renderer& renderer, const WindowOptions& options)
      : run_(run), renderer_(renderer), window_(*renderer.window()), options_(options) {
    if (InputSystem* input = run.system<InputSystem>()) {
      input_ = input;
      source_ = std::make_unique<SdlInputSource>(*input);
      source_->setBindings(loadBindings(run, options.contentDir));
      desktop_ = std::make_unique<DesktopControls>(run, *source_);
    }
    audio_ = run.system<AudioSystem>();
    overlay_ = run.system<DebugOverlay>();
    reload_ = run.system<LiveReload>();
    fullscreen_ = options.fullscreen;
    windowedWidth_ = options.width;
    windowedHeight_ = options.height;
    resized();
  }

  int loop() {
    run_.setRealtimeClock(&wallSeconds);
    last_ = SDL_GetPerformanceCounter();
#ifdef __EMSCRIPTEN__
    // The browser owns the loop: it calls a frame each time it paints, and
    // this call never returns (the stack stays as it is for the frames).
    emscripten_set_main_loop_arg(&WindowedGame::browserFrame, this, 0, 1);
#endif
    while (step()) {
    }
    return finish();
  }

 private:
  static void browserFrame(void* self) {
    auto* game = static_cast<WindowedGame*>(self);
    if (!game->step()) {
      game->finish();
#ifdef __EMSCRIPTEN__
      emscripten_cancel_main_loop();
      // A page cannot close itself: it says how to play again.
      emscripten_run_script("if (Module.onGameEnded) Module.onGameEnded();");
#endif
    }
  }

  // One frame: false once the run is over (quit, the window closed, the
  // frames ran out, or the last frame's picture could not be written).
  bool step() {
    const double tick = 1.0 / double(SDL_GetPerformanceFrequency());
    if (options_.frames && frame_ >= *options_.frames)
      return false;
    if (!pollEvents())
      return false;
    if (paused_) {
#ifndef __EMSCRIPTEN__
      SDL_WaitEventTimeout(nullptr, 100);
#endif
      // Resuming starts from now: the time away is not a frame.
      last_ = SDL_GetPerformanceCounter();
      return true;
    }
    Stopwatch work;
    Uint64 now = SDL_GetPerformanceCounter();
    float dt = float(double(now - last_) * tick);
    last_ = now;
    resized();
    if (source_)
      source_->pump(dt);
    run_.frame(dt);
    // The settings page rebound a key: the player's table is read again.
    if (InputSystem* input = run_.system<InputSystem>();
        source_ && input && input->takeBindingsChanged())
      source_->setBindings(loadBindings(run_, options_.contentDir));
    ++frame_;
    bool lastFrame = run_.quitRequested() || (options_.frames && frame_ >= *options_.frames);
    if (lastFrame && !options_.screenshot.empty() &&
        !writeScreenshot(renderer_, options_.screenshot, run_)) {
      code_ = 1;
      return false;
    }
    if (lastFrame) {
      record(work);
      return false;
    }
    window_.swap();
    record(work);
    pace(now, tick);
    return true;
  }

  int finish() {
    if (code_ == 0) {
      if (!fullscreen_)
        SDL_GetWindowSize(window_.sdlWindow(), &windowedWidth_, &windowedHeight_);
      rememberWindow(run_, windowedWidth_, windowedHeight_, fullscreen_);
    }
    return code_;
  }

  void record(Stopwatch& work) {
    if (options_.stats)
      options_.stats->addFrame(work.lap());
  }

  bool pollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT)
        return false;
      if (e.type == SDL_WINDOWEVENT)
        windowEvent(e.window);
      else if (e.type == SDL_APP_WILLENTERBACKGROUND || e.type == SDL_APP_DIDENTERBACKGROUND)
        setPaused(true);
      else if (e.type == SDL_APP_DIDENTERFOREGROUND)
        setPaused(false);
      else if (e.type == SDL_KEYDOWN && isFullscreenToggle(e.key))
        toggleFullscreen();
      else if (e.type == SDL_KEYDOWN && !e.key.repeat)
        authorKey(e.key.keysym.sym);
      if (desktop_)
        desktop_->handleEvent(e);
      if (source_)
        source_->handleEvent(e);
    }
    if (desktop_ && desktop_->takePauseRequest())
      desktop_->pauseOrBack();
    if (desktop_) {
      desktop_->followMenus();
      desktop_->showKeys();
    }
    return true;
  }

  void windowEvent(const SDL_WindowEvent& w) {
    switch (w.event) {
      case SDL_WINDOWEVENT_FOCUS_LOST:
      case SDL_WINDOWEVENT_MINIMIZED:
      case SDL_WINDOWEVENT_HIDDEN:
        // Coming back finds the menu, not a game already running.
        if (PauseControl* menu = run_.system<PauseControl>())
          menu->open(run_);
        setPaused(true);
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
      case SDL_WINDOWEVENT_RESTORED:
        setPaused(false);
        break;
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        resized();
        break;
      case SDL_WINDOWEVENT_CLOSE:
        run_.quit();
        break;
      default:
        break;
    }
  }

  static bool isFullscreenToggle(const SDL_KeyboardEvent& k) {
    return k.keysym.sym == SDLK_F11 ||
           (k.keysym.sym == SDLK_RETURN && (k.keysym.mod & KMOD_ALT) != 0);
  }

  // F3: the overlay on or off. F5: the scene again from disk; between two
  // frames, so nothing of the old scene is running.
  void authorKey(SDL_Keycode key) {
    if (key == SDLK_F3 && overlay_)
      overlay_->toggle();
    else if (key == SDLK_F5 && reload_)
      reload_->reload(run_);
  }

  void toggleFullscreen() {
    if (!fullscreen_)
      SDL_GetWindowSize(window_.sdlWindow(), &windowedWidth_, &windowedHeight_);
    fullscreen_ = !fullscreen_;
    window_.setFullscreen(fullscreen_);
    // Not every video driver gives the window its old size back by itself.
    if (!fullscreen_ && windowedWidth_ > 0 && windowedHeight_ > 0)
      SDL_SetWindowSize(window_.sdlWindow(), windowedWidth_, windowedHeight_);
    resized();
  }

  // Nothing runs while paused, so no game or sound time passes; every voice
  // stops at once and later goes on from the sample it stopped at.
  void setPaused(bool paused) {
    if (paused == paused_)
      return;
    paused_ = paused;
    // The pause menu keeps the sound stopped after the window comes back.
    const PauseControl* menu = run_.system<PauseControl>();
    if (audio_ && paused)
      audio_->pause();
    else if (audio_ && (!menu || !menu->isOpen()))
      audio_->resume();
    run_.log().info(paused ? "window: paused" : "window: resumed");
  }

  // Every frame, not only on SDL's size event: a fullscreen switch may land
  // frames later, and the input source's event carries window, not drawable,
  // pixels.
  void resized() {
    int w = 0, h = 0;
    window_.drawableSize(w, h);
    renderer_.setScreenSize(w, h);
    if (input_ && (input_->screenWidth() != w || input_->screenHeight() != h))
      input_->setScreenSize(w, h);
  }

  // With a target frame rate we wait out the rest of the frame ourselves;
  // without one the display's vertical sync sets the pace.
  void pace(Uint64 frameStart, double tick) {
    int target = run_.time().targetFrameRate;
#ifdef __EMSCRIPTEN__
    // The page must not block: every Nth of the display's paints instead.
    if (target != appliedTarget_) {
      appliedTarget_ = target;
      int every = target > 0 ? std::max(1, int(std::lround(60.0 / double(target)))) : 1;
      emscripten_set_main_loop_timing(EM_TIMING_RAF, every);
    }
    return;
#endif
    if (target != appliedTarget_) {
      appliedTarget_ = target;
      SDL_GL_SetSwapInterval(target > 0 ? 0 : 1);
    }
    if (target <= 0)
      return;
    double budget = 1.0 / double(target);
    for (;;) {
      double spent = double(SDL_GetPerformanceCounter() - frameStart) * tick;
      if (spent >= budget)
        break;
      double left = budget - spent;
      if (left > 0.002)
        SDL_Delay(Uint32((left - 0.001) * 1000));
    }
  }

  Run& run_;
  Renderer& renderer_;
  GlWindow& window_;
  const WindowOptions& options_;
  InputSystem* input_ = nullptr;
  AudioSystem* audio_ = nullptr;
  DebugOverlay* overlay_ = nullptr;
  LiveReload* reload_ = nullptr;
  std::unique_ptr<SdlInputSource> source_;
  std::unique_ptr<DesktopControls> desktop_;
  bool paused_ = false;
  bool fullscreen_ = false;
  // The size to come back to, and to remember, while fullscreen.
  int windowedWidth_ = 0, windowedHeight_ = 0;
  int appliedTarget_ = -2;
  Uint64 last_ = 0;
  long long frame_ = 0;
  int code_ = 0;
};

}  // namespace

int runWindowed(Run& run, const WindowOptions& options) {
  std::string error;
  if (SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0)
    run.log().warning(std::string("window: no game controllers: ") + SDL_GetError());
  GlWindowOptions w{.width = options.width,
                    .height = options.height,
                    .fullscreen = options.fullscreen,
                    .gles = options.gles,
                    .hidden = false,
                    .vsync = true,
                    .title = options.title};
  std::unique_ptr<GlWindow> window = GlWindow::open(w, error);
  if (!window) {
    std::fprintf(stderr, "quorvale: %s\n", error.c_str());
    return 1;
  }
  // Without a display SDL falls back to a driver that shows nothing, and the
  // game would play unseen for ever; asked for by name, it is meant.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!std::getenv("SDL_VIDEODRIVER") && driver &&
      (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    std::fprintf(stderr,
                 "quorvale: --windowed: no display to open a window on (set DISPLAY or "
                 "WAYLAND_DISPLAY, or play with --headless)\n");
    return 1;
  }
  run.log().info("window: " + window->description());
  // Before the renderer: the overlay's text and the reloaded player's place
  // are in by the time it draws.
  if (!run.system<DebugOverlay>())
    run.addSystem(std::make_unique<DebugOverlay>());
  if (!run.system<LiveReload>())
    run.addSystem(std::make_unique<LiveReload>());
  installHaptics(run, makeSdlHaptics());
  Renderer& renderer = installRenderer(
      run, std::move(window),
      RenderOptions{.contentDir = options.contentDir, .fontFile = options.fontFile});
  if (!renderer.ready(error)) {
    std::fprintf(stderr, "quorvale: %s\n", error.c_str());
    return 1;
  }
  int code = WindowedGame(run, renderer, options).loop();
  SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
  return code;
}

bool saveHeadlessScreenshot(Run& run, const std::string& path, int width, int height,
                            const std::string& contentDir, std::string& error) {
  if (width <= 0 || height <= 0) {
    const InputSystem* input = run.system<InputSystem>();
    width = input ? input->screenWidth() : 1280;
    height = input ? input->screenHeight() : 720;
  }
  Renderer* renderer = run.system<Renderer>();
  if (!renderer) {
    // No display is needed: SDL's offscreen driver draws into an EGL pbuffer.
    if (!std::getenv("SDL_VIDEODRIVER"))
      SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    auto window =
        GlWindow::open({.width = width, .height = height, .hidden = true, .vsync = false}, error);
    if (!window) {
      error = "screenshot: " + error;
      return false;
    }
    renderer = &installRenderer(run, std::move(window),
                                RenderOptions{.contentDir = contentDir, .fontFile = ""});
    if (!renderer->ready(error))
      return false;
    // Made after the last frame: it takes the stored quality and brightness
    // as the start of a frame would have given them.
    if (auto* presets = run.system<settings::QualityPresets>())
      presets->beginFrame(run);
  }
  renderer->setScreenSize(width, height);
  renderer->render(run);
  if (!savePng(path, renderer->readPixels(), error)) {
    error = "screenshot: " + error;
    return false;
  }
  return true;
}

}  // namespace qv
