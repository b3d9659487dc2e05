#pragma once

#include <filesystem>

#include "platform/core/run.h"

namespace qv {

// The engine's systems for a run, in the order their frame hooks must run:
// input and UI read the frame's touches first, then physics, animation and
// audio. The scene manager comes last (it switches scenes at the frame's end).
// An empty `dataDir` keeps preferences, saves and the log in the user's
// usual folders.
void installEngineSystems(Run& run, const std::filesystem::path& contentDir,
                          const std::filesystem::path& dataDir);

}  // namespace qv
