#pragma once
// Content checks of the settings page for the linter: a row naming no
// setting would show nothing and store nothing.

#include "platform/scene/lint_checks.h"

void addSettingsLintChecks(qv::LintChecks& checks);
