#pragma once

#include <filesystem>

#include "platform/audio/audio_backend.h"
#include "platform/core/run.h"
#include "platform/navigation/navmesh.h"
#include "platform/scene/content_library.h"
#include "platform/scene/scene_manager.h"

namespace qv {

// The engine's systems for a run, in the order their frame hooks must run:
// input and UI read the frame's touches first, then physics, navigation,
// animation, audio and storage; the scene manager comes last, since it
// switches scenes at the very end of the frame. An empty `dataDir` keeps
// preferences, saves and the log in the user's usual folders.
// Sound goes to `speakers`, or nowhere when it is null.
// The navmesh bake's settings from the project's agent.
NavMeshSettings navMeshSettings(const ProjectSettings& project);

SceneManager& installEngineSystems(Run& run, ContentLibrary content,
                                   const std::filesystem::path& dataDir,
                                   std::unique_ptr<AudioBackend> speakers = nullptr);

}  // namespace qv
