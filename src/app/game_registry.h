#pragma once

#include <filesystem>

#include "platform/core/registry.h"
#include "platform/core/run.h"
#include "platform/scene/content_library.h"
#include "platform/scene/lint_checks.h"

namespace qv {

// Every component and asset type of the engine and the game, registered
// once on first use and never changed afterwards.
const Registry& gameRegistry();

// The content checks the game's modules add for the linter; those that read
// other content files (the key table) look in `contentDir`.
void addGameLintChecks(LintChecks& checks, const std::filesystem::path& contentDir = {});

// The game's own systems of a run, after the engine's.
void installGameSystems(Run& run);

// Checks every scene must pass to load at all, in the game and the linter.
void addGameSceneChecks(ContentLibrary& content);

}  // namespace qv
