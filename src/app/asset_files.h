#pragma once

#include <filesystem>

#include "platform/core/content_error.h"
#include "platform/core/run.h"

namespace qv {

// Reads every file an asset names that the game reads only when it plays
// (sounds, meshes, textures, sprite images) the way the game will, and
// reports each one it would refuse: outside the folder, a link, not a
// regular file, too large, or not in its format. Animator controllers are
// read, and refused, by the loader itself.
void checkAssetFiles(const std::filesystem::path& contentDir, const AssetStore& store,
                     ContentErrors& errors);

}  // namespace qv
