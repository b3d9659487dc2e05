#pragma once
// Checks a scene with mini-game components must pass when it loads.

#include "platform/scene/lint_checks.h"

void addMinigameLoadChecks(qv::LintChecks& checks);
