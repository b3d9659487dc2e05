#pragma once
// Checks a scene with hostiles must pass when it loads.

#include "platform/scene/lint_checks.h"

void addHostilesLoadChecks(qv::LintChecks& checks);
