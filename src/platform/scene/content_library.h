#pragma once

#include <filesystem>
#include <string>

#include "platform/core/content_error.h"
#include "platform/core/registry.h"
#include "platform/core/run.h"
#include "platform/scene/build_list.h"
#include "platform/scene/project_settings.h"
#include "platform/scene/scene_loader.h"

namespace qv {

// A content folder: project.json, build.json, scenes/NAME.json,
// prefabs/NAME.json and assets/*.json. Another folder (a test's, a mod's)
// is a whole other game.
// Where the time of one scene load went, in seconds: reading the file,
// building its objects, the work done before activation (the navmesh bake)
// and the activation itself.
struct SceneLoadTimes {
  double read = 0, build = 0, bake = 0, activate = 0;
};

class ContentLibrary {
 public:
  // Reads the project settings and the build list. False, with the faults
  // in `errors`, when either is missing or invalid.
  bool open(const std::filesystem::path& dir, ContentErrors& errors);

  const std::filesystem::path& dir() const { return dir_; }
  const ProjectSettings& project() const { return project_; }
  const BuildList& buildList() const { return build_; }

  // "scenes/主线1.json": how messages name the file of a build index.
  std::string sceneFile(int index) const;
  // The file of a build index, read whole; false with the fault recorded.
  bool readScene(int index, std::string& text, ContentErrors& errors) const;

  // Every asset and prefab template of the folder into `store`; once per run.
  // `lines`, when given, hears where each object, component and value came from.
  bool loadShared(const Registry& registry, AssetStore& store, ContentErrors& errors,
                  SourceLines* lines = nullptr) const;

  // The prefab templates again, from their files, into `store` (a live
  // reload): a template that loads replaces the one of its name for later
  // instances; the old one lives on for what was made from it.
  bool loadPrefabs(const Registry& registry, AssetStore& store, ContentErrors& errors) const;

  // A check a built scene must pass to be accepted (button bindings name
  // registered actions, ...). It runs where the scene is built, so it only
  // reads; each fault it adds refuses the scene.
  using SceneCheck =
      std::function<void(const Registry&, const Scene&, const std::string& file, ContentErrors&)>;
  void addSceneCheck(SceneCheck check) { checks_.push_back(std::move(check)); }

  // Builds the scene of a build index (any thread; only reads `store`).
  // `times`, when given, gets the read and build seconds.
  std::unique_ptr<Scene> buildScene(const Registry& registry, const AssetStore& store, int index,
                                    ContentErrors& errors,
                                    const std::function<void(float)>& progress = {},
                                    SceneLoadTimes* times = nullptr,
                                    SourceLines* lines = nullptr) const;

 private:
  std::vector<ContentFile> readFolder(const char* sub, ContentErrors& errors) const;

  std::filesystem::path dir_;
  ProjectSettings project_;
  BuildList build_;
  std::vector<SceneCheck> checks_;
};

}  // namespace qv
