/*
 * Turns the command line into RunnerOptions and answers which frames a watch schedule covers.
 * parseRunnerOptions() walks the arguments once, stops at the first bad one with a message in
 * `error`, and leaves the fields set up to then as they are. The number helpers accept a value
 * only if the whole text is a number. parseWatchFrames() keeps the frame list sorted, which
 * WatchSchedule::due() relies on.
 */
#include "app/runner_options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace qv {

// This text is written by hand and not built from the parser, so a new flag has to be added both
// here and in parseRunnerOptions().
const char* runnerUsage() {
  return R"(usage: quorvale [options]

  --scene NAME|INDEX   start in this scene of the build list (default: index 0)
  --windowed           play in a window
  --fullscreen         play full screen
  --size WxH           window size in pixels (a headless run's screen too)
  --gles               draw with OpenGL ES 3.0, as phones do (default: desktop GL
                       3.3 core, ES 3.0 where the driver has no desktop GL 3.3)
  --data-dir DIR       keep preferences, save and log in DIR
  --content DIR        play another content folder (its own project and build list)
  --seed N             seed of the random generator (default 0)
  --headless           no window, no sound: a fixed frame time, deterministic
  --frames N           stop after N frames (default: when the game quits)
  --dt SECONDS         frame time of a headless run (default 1/60); a frame is
                       at most 1/3 s long, a longer one is cut to that
  --input FILE         play an input script; the commands of frame N run at its
                       start, before the first-frame set-up of what begins in it
  --trace FILE|-       write the JSON-lines trace to FILE or standard output
  --watch WHAT         print a `state` event in the trace (repeatable); WHAT is
                       PATH (active flags, tag, position, rotation, scale) or
                       PATH:TYPE.FIELD or PATH:TYPE.FIELD[I] (any registered field)
  --watch-at FRAMES    when to watch: frame numbers and `end`, e.g. 10,20,end
                       (default: end; frame 0 is the scene as loaded)
  --watch-every N      watch every N frames as well
  --layout FILE|-      at the watched frames, write a `layout` JSON line per drawn
                       UI element (kind, rect, wrapped lines) to FILE or stdout
  --pref KEY=VALUE     set a preference before the run (repeatable); the game's
                       own keys take their type, others an int, a float or a string
  --save FILE          copy FILE into the data folder as the save before the run
                       (the save it replaces is kept as the backup)
  --screenshot FILE    save a PNG of the last frame
  --audio FILE         headless: write what the player would hear to FILE (raw
                       32-bit float, stereo, 48 kHz, headphone settings as stored)
  --stats              print frame times (after the load), load phases and peak memory at the end
  --help               this text
  --version            the version
)";
}

namespace {

// from_chars must consume the whole text: "12x" stops at the x and is refused, as are an empty
// text and a number too large for T. `out` may already have changed when this returns false, as it
// holds 12 in that example.
template <class T>
bool parseNumber(std::string_view s, T& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

bool parseFloat(const std::string& s, float& out) {
  char* end = nullptr;
  out = std::strtof(s.c_str(), &end);
  // strtof reports an empty text as fully read, hence the separate test for it. isfinite refuses
  // "inf" and "nan", and also "1e99", which overflows a float to infinity.
  return !s.empty() && end == s.c_str() + s.size() && std::isfinite(out);
}

}  // namespace

bool WatchSchedule::due(long long frame) const {
  // Zero means no interval, and testing it first also keeps the remainder from dividing by zero.
  // With every = 5 the frames 0, 5 and 10 are due. The end of the run is not decided here; atEnd
  // is a separate flag.
  if (every > 0 && frame % every == 0)
    return true;
  return std::binary_search(frames.begin(), frames.end(), frame);
}

bool parseWatchFrames(std::string_view text, WatchSchedule& out, std::string& error) {
  // The default is true, so it is cleared first: "10,20" watches only those two frames, and
  // "10,20,end" sets it again.
  out.atEnd = false;
  while (true) {
    std::size_t comma = text.find(',');
    // Without a comma `comma` is npos and substr takes all that is left. A trailing comma, as in
    // "10,", leaves an empty item, which parseNumber refuses.
    std::string_view item = text.substr(0, comma);
    long long frame = 0;
    if (item == "end") {
      out.atEnd = true;
    } else if (parseNumber(item, frame) && frame >= 0) {
      out.frames.push_back(frame);
    } else {
      error = "--watch-at wants frame numbers and `end`, such as 10,20,end";
      return false;
    }
    if (comma == std::string_view::npos)
      break;
    text = text.substr(comma + 1);
  }
  // The numbers may be given in any order, but due() does a binary search and needs them
  // ascending.
  std::sort(out.frames.begin(), out.frames.end());
  return true;
}

bool parseRunnerOptions(int argc, const char* const* argv, RunnerOptions& out, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string_view flag = argv[i];
    // Takes the argument after the flag and moves `i` past it, so the loop does not read the value
    // as a flag. The text is not examined, which lets "-" through as a file name. With nothing
    // left it sets `error`, so callers just return false.
    auto value = [&](std::string& v) {
      if (i + 1 >= argc) {
        error = std::string(flag) + " needs a value";
        return false;
      }
      v = argv[++i];
      return true;
    };
    std::string v;
    if (flag == "--help" || flag == "-h") {
      out.help = true;
    } else if (flag == "--version") {
      out.version = true;
    } else if (flag == "--headless") {
      out.headless = true;
    } else if (flag == "--windowed") {
      out.windowed = true;
    } else if (flag == "--fullscreen") {
      out.fullscreen = true;
    } else if (flag == "--gles") {
      out.gles = true;
    } else if (flag == "--scene") {
      if (!value(out.scene))
        return false;
    } else if (flag == "--size") {
      if (!value(v))
        return false;
      // "1280x720" splits at the first x into 1280 and 720. "1280x720x2" fails because "720x2" is
      // not a whole number.
      std::size_t x = v.find('x');
      if (x == std::string::npos || !parseNumber(std::string_view(v).substr(0, x), out.width) ||
          !parseNumber(std::string_view(v).substr(x + 1), out.height) || out.width <= 0 ||
          out.height <= 0) {
        error = "--size wants WxH, such as 1280x720";
        return false;
      }
    } else if (flag == "--frames") {
      long long n = 0;
      if (!value(v))
        return false;
      // Zero is accepted and differs from leaving the option out, which keeps `frames` unset.
      if (!parseNumber(std::string_view(v), n) || n < 0) {
        error = "--frames wants a count of frames";
        return false;
      }
      out.frames = n;
    } else if (flag == "--dt") {
      if (!value(v))
        return false;
      if (!parseFloat(v, out.dt) || out.dt <= 0) {
        error = "--dt wants a positive number of seconds";
        return false;
      }
    } else if (flag == "--seed") {
      if (!value(v))
        return false;
      // The seed is unsigned, so from_chars refuses a minus sign and "-1" ends in this error.
      if (!parseNumber(std::string_view(v), out.seed)) {
        error = "--seed wants a whole number";
        return false;
      }
    } else if (flag == "--input") {
      if (!value(out.inputFile))
        return false;
    } else if (flag == "--trace") {
      if (!value(out.traceFile))
        return false;
    } else if (flag == "--layout") {
      if (!value(out.layoutFile))
        return false;
    } else if (flag == "--watch") {
      if (!value(v))
        return false;
      out.watch.push_back(v);
    } else if (flag == "--watch-at") {
      // Both calls set `error` themselves when they fail.
      if (!value(v) || !parseWatchFrames(v, out.watchAt, error))
        return false;
    } else if (flag == "--watch-every") {
      if (!value(v))
        return false;
      // Zero is refused because due() would take it as no interval at all.
      if (!parseNumber(std::string_view(v), out.watchAt.every) || out.watchAt.every <= 0) {
        error = "--watch-every wants a count of frames";
        return false;
      }
    } else if (flag == "--pref") {
      if (!value(v))
        return false;
      std::size_t eq = v.find('=');
      // Only the first equals sign splits: "a=b=c" gives key "a" and value "b=c". An empty value
      // is allowed, an empty key is not.
      if (eq == std::string::npos || eq == 0) {
        error = "--pref wants KEY=VALUE";
        return false;
      }
      out.prefs.push_back({v.substr(0, eq), v.substr(eq + 1)});
    } else if (flag == "--save") {
      if (!value(out.saveFile))
        return false;
    } else if (flag == "--data-dir") {
      if (!value(out.dataDir))
        return false;
    } else if (flag == "--content") {
      if (!value(out.contentDir))
        return false;
    } else if (flag == "--screenshot") {
      if (!value(out.screenshot))
        return false;
    } else if (flag == "--audio") {
      if (!value(out.audioFile))
        return false;
    } else if (flag == "--stats") {
      out.stats = true;
    } else {
      error = "unknown option " + std::string(flag);
      return false;
    }
  }
  // Tested after the loop so that the order of the two flags does not matter; giving neither is
  // accepted.
  if (out.windowed && out.fullscreen) {
    error = "--windowed and --fullscreen exclude each other";
    return false;
  }
  return true;
}

}  // namespace qv
