#pragma once
// Checks a scene with player components must pass when it loads.

#include "platform/scene/lint_checks.h"

void addPlayerLoadChecks(qv::LintChecks& checks);
