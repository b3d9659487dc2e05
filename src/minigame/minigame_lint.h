#pragma once
// Content checks of the mini-game for the linter: an arena the player could
// never clear (a coin that is not a direct child of the counted parent, no
// gate or door to show).

#include "platform/scene/lint_checks.h"

void addMinigameLintChecks(qv::LintChecks& checks);
