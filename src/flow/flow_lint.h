#pragma once
// Content checks of the flow components for the linter: what a level author
// can get wrong that the field types alone cannot catch.

#include "platform/scene/lint_checks.h"

void addFlowLintChecks(qv::LintChecks& checks);
