#pragma once
// Content checks of the settings page for the linter: a row naming no
// setting would show nothing and store nothing, and a key row whose action
// is not in `contentDir`'s input/bindings.json would bind keys to nothing.

#include <filesystem>

#include "platform/scene/lint_checks.h"

void addSettingsLintChecks(qv::LintChecks& checks, const std::filesystem::path& contentDir);
