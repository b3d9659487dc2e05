#pragma once
// The component reference (docs/components.md), written from the registry:
// every component and asset type, its fields with their types and defaults,
// its actions, and where the shipped content uses it.

#include <string>

#include "app/content_lint.h"
#include "platform/core/registry.h"
#include "platform/scene/project_settings.h"

namespace qv {

// The whole reference as Markdown; the same registry and content give the
// same text byte for byte, so a stale copy shows as a difference.
std::string componentReference(const Registry& registry, const TypeUses& uses,
                               const ProjectSettings& project);

}  // namespace qv
