#pragma once
// Content checks of the item components for the linter: the faults the game
// only meets when the player gets there (a slot template missing for an
// item, a presence number past the level's flags, a sound list too short).

#include "platform/scene/lint_checks.h"

void addItemsLintChecks(qv::LintChecks& checks);

// Checks a scene with item components must pass when it loads.
void addItemsLoadChecks(qv::LintChecks& checks);
