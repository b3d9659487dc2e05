#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// When `--watch` samples: listed frames, every N frames, the end of the run.
struct WatchSchedule {
  std::vector<long long> frames;  // ascending
  long long every = 0;
  bool atEnd = true;

  bool due(long long frame) const;
};

struct PreferenceSeed {
  std::string key;
  std::string value;
};

struct RunnerOptions {
  bool help = false;
  bool version = false;
  bool headless = false;
  bool windowed = false;
  bool fullscreen = false;
  // Only an OpenGL ES 3.0 context in the window.
  bool gles = false;
  int width = 0, height = 0;
  // A build list name or index; empty: index 0.
  std::string scene;
  // Unset: until the game quits.
  std::optional<long long> frames;
  float dt = 1.0f / 60.0f;
  std::uint64_t seed = 0;
  std::string inputFile;
  std::string traceFile;
  std::vector<std::string> watch;
  WatchSchedule watchAt;
  // The layout report, at the watched frames; "-" is standard output.
  std::string layoutFile;
  // Written to the preferences store before the first scene loads.
  std::vector<PreferenceSeed> prefs;
  // A save file copied into the data folder before the run.
  std::string saveFile;
  std::string dataDir;
  // Empty: the game's own content folder.
  std::string contentDir;
  std::string screenshot;
  // Headless: what the player would hear, as raw float stereo at 48 kHz.
  std::string audioFile;
  // Frame-time percentiles, load phases and peak memory at the end.
  bool stats = false;
};

// False with `error` set on an unknown flag or a bad value.
bool parseRunnerOptions(int argc, const char* const* argv, RunnerOptions& out, std::string& error);

const char* runnerUsage();

// "10,20,end": frame numbers and the word `end`; without `end` only the
// listed frames. False with `error` for anything else.
bool parseWatchFrames(std::string_view text, WatchSchedule& out, std::string& error);

}  // namespace qv
