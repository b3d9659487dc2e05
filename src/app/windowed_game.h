#pragma once
// The windowed loop: SDL events, pause on focus loss, pacing and the
// renderer installed over a loaded run. Lives with the app, above every
// engine module it drives.

#include <optional>
#include <string>

namespace qv {

class Run;
class RunStats;

struct WindowOptions {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  // Only an OpenGL ES 3.0 context (what phones run); otherwise desktop GL
  // 3.3 core, or ES 3.0 where the driver offers no desktop GL 3.3.
  bool gles = false;
  std::string title = "Quorvale";
  std::string contentDir = "content";
  // A TTF/TTC for UI text; empty: fontconfig's CJK face.
  std::string fontFile;
  // Stop after this many frames; unset: until the game quits or the window closes.
  std::optional<long long> frames;
  // A PNG of the last frame, written before the window closes.
  std::string screenshot;
  // Given (--stats): each frame's wall time, from its input to its picture
  // handed to the display, without the wait for the next one.
  RunStats* stats = nullptr;
};

// "1280x720" into width and height; false for anything else.
bool parseWindowSize(const std::string& text, int& width, int& height);

// Plays `run` (its scene loaded, its systems installed) in a window until it
// quits, the window closes or the frames run out. Installs the renderer and
// feeds SDL's events to the run's input system when it has one. Returns the
// process exit code: 0, or 1 when no window or GL context opens.
int runWindowed(Run& run, const WindowOptions& options);

// After a headless run: draws the run's current picture once into an
// offscreen GL surface of `width` x `height` (0: the input system's screen,
// which the UI was laid out for) and writes it as a PNG. False
// with `error` naming the step that failed.
bool saveHeadlessScreenshot(Run& run, const std::string& path, int width, int height,
                            const std::string& contentDir, std::string& error);

}  // namespace qv
