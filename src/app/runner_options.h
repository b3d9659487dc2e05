#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qv {

struct RunnerOptions {
  bool help = false;
  bool version = false;
  bool headless = false;
  bool windowed = false;
  bool fullscreen = false;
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
  std::string dataDir;
  // Empty: the game's own content folder.
  std::string contentDir;
  std::string screenshot;
  // Frame-time percentiles, load phases and peak memory at the end.
  bool stats = false;
};

// False with `error` set on an unknown flag or a bad value.
bool parseRunnerOptions(int argc, const char* const* argv, RunnerOptions& out, std::string& error);

const char* runnerUsage();

}  // namespace qv
