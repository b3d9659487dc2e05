#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/runner_options.h"
#include "platform/core/registry.h"

namespace qv {

// Where the game looks for its content when no --content is given, in order:
// ./content, the installed tree's share/games/quorvale beside the binary's
// games/ (or share/quorvale beside bin/),
// and the source tree's content/ above a build/<preset>/bin/.
std::vector<std::filesystem::path> contentCandidates();

// The first candidate holding a project; empty when none does.
std::filesystem::path defaultContentDir();

// A whole run of the game. Headless (options.headless): fixed frame time,
// no sound, deterministic for a seed and an input script. Otherwise in a
// window with sound. Returns the process exit code: 0, 1 when the content
// (or the window) cannot start, 2 for a bad input script or trace file.
int runGame(const RunnerOptions& options, const Registry& registry);

inline int runHeadless(RunnerOptions options, const Registry& registry) {
  options.headless = true;
  return runGame(options, registry);
}

}  // namespace qv
