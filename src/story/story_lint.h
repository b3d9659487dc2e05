#pragma once
// Content checks of the story pieces for the linter: what would otherwise
// only show when the player walks in (a story nobody can end or skip, a
// cut-scene that leaves the player switched off, a tip set with no tip).

#include "platform/scene/lint_checks.h"

void addStoryLintChecks(qv::LintChecks& checks);
