#pragma once
// The content linter's whole pass over a folder: every scene of the build
// list, every prefab and every asset is loaded, each component's own checks
// and each scene's shape are run, and every fault is kept with its file and
// line, not just the first.

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>

#include "app/strings_lint.h"
#include "platform/core/content_error.h"
#include "platform/core/registry.h"
#include "platform/scene/project_settings.h"

namespace qv {

// For each type name, the files whose objects use it and how many times.
using TypeUses = std::map<std::string, std::map<std::string, int>>;

struct LintReport {
  ContentErrors errors;
  TypeUses uses;
  ProjectSettings project;
  int scenes = 0;
  std::size_t assets = 0;
  // Texts without an entry in the string tables: warnings, not faults.
  StringsReport strings;
};

LintReport lintContent(const std::filesystem::path& dir, const Registry& registry);

}  // namespace qv
