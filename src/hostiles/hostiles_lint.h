#pragma once
// Content checks of the hostiles for the linter: the invariants their scenes
// must meet that would otherwise only show when the player meets them (an
// appearance radius with no offset to draw, a monster with no waypoint).

#include "platform/scene/lint_checks.h"

void addHostilesLintChecks(qv::LintChecks& checks);
