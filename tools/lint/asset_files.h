#pragma once

#include <filesystem>

#include "platform/core/run.h"
#include "platform/scene/content_error.h"

namespace qv {

// Reads every file an asset names (sounds, meshes, textures, sprite images,
// animator controllers) the way the game will, and reports each one the
// game would refuse: outside the folder, a link, not a regular file, too
// large, or not in its format.
void checkAssetFiles(const std::filesystem::path& contentDir, const AssetStore& store,
                     ContentErrors& errors);

}  // namespace qv
