#pragma once
// The component reference (docs/components.md), written from the registry:
// every component and asset type, its fields with their types and defaults,
// its actions, and where the shipped content uses it.

#include <map>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/run.h"
#include "platform/scene/project_settings.h"

namespace qv {

// For each type name, the files that use it and how many times.
using TypeUses = std::map<std::string, std::map<std::string, int>>;

// Counts the components of the tree under `root` as uses in `file`.
void countUses(const GameObject& root, const std::string& file, TypeUses& uses);
// Counts the assets of the store (they come from the asset files).
void countUses(const AssetStore& assets, TypeUses& uses);

// The whole reference as Markdown; the same registry and content give the
// same text byte for byte, so a stale copy shows as a difference.
std::string componentReference(const Registry& registry, const TypeUses& uses,
                               const ProjectSettings& project);

}  // namespace qv
