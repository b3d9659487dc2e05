#pragma once
// Scene, prefab and asset files: JSON read by the registered types of the
// fields. Every fault is collected with its place; a file with any fault is
// refused whole, never half built.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/content_error.h"
#include "platform/core/registry.h"
#include "platform/core/run.h"
#include "platform/core/scene.h"
#include "platform/scene/project_settings.h"
#include "platform/scene/source_lines.h"

namespace qv {

// What a file may build. A chain of prefabs each instancing the next once
// recursed per link and copied every descendant's path: these keep a hostile
// or careless file from taking the stack or the memory with it.
constexpr int kMaxPrefabNesting = 16;  // prefabs inside prefabs inside ...
constexpr int kMaxObjectDepth = 128;   // levels of a scene's object tree
// Objects of one scene, and of all prefab templates together.
constexpr std::size_t kMaxSceneObjects = std::size_t(1) << 18;

// What a load reads. Only read: a background load runs this on its own
// thread while the main thread plays on.
struct LoadEnvironment {
  const Registry& registry;
  const ProjectSettings& project;
  const AssetStore& assets;
  // When set, the line of every object, component and value read goes here.
  SourceLines* lines = nullptr;
};

// Builds a scene file away from any run. Null, with every fault appended to
// `errors`, when the scene is refused. `progress` hears fractions in [0, 1].
std::unique_ptr<Scene> buildScene(const LoadEnvironment& env, std::string_view text,
                                  const std::string& file, const std::string& name, int buildIndex,
                                  ContentErrors& errors,
                                  const std::function<void(float)>& progress = {});

struct ContentFile {
  std::string file;  // relative to the content folder, for messages
  std::string name;  // the asset file's or prefab's name
  std::string text;
};

// Creates every asset of the asset files, then every prefab template (a
// prefab is named after its file), then fills the assets' fields, so each
// may name the others. Refused prefabs and assets are left out.
bool loadSharedContent(const Registry& registry, const ProjectSettings& project,
                       const std::vector<ContentFile>& assetFiles,
                       const std::vector<ContentFile>& prefabFiles, AssetStore& store,
                       ContentErrors& errors, const std::filesystem::path& contentDir = {},
                       SourceLines* lines = nullptr);

}  // namespace qv
