/*
 * Reads a content folder and hands its text to the parsers and loaders. Opening comes first, since
 * it sets the folder, the project settings and the build list that the later calls read. Shared
 * assets and prefabs then go into the caller's store, and scenes are built against that store by
 * build index. Loads append faults to the caller's list and judge success by whether it grew, so
 * faults from earlier work do not fail them.
 */
#include "platform/scene/content_library.h"

#include <algorithm>

#include "platform/core/content_files.h"

#include "platform/core/stopwatch.h"

namespace qv {

bool ContentLibrary::open(const std::filesystem::path& dir, ContentErrors& errors) {
  dir_ = dir;
  // A failure in the first file does not stop the second from being read, so one call reports the
  // faults of both.
  std::size_t before = errors.size();
  std::string text, why;
  if (!readContentFile(dir, "project.json", text, &why))
    errors.push_back({"project.json", "", "", 0, "cannot read the project settings: " + why});
  else
    parseProjectSettings(text, "project.json", project_, errors);
  if (!readContentFile(dir, "build.json", text, &why))
    errors.push_back({"build.json", "", "", 0, "cannot read the build list: " + why});
  else
    parseBuildList(text, "build.json", build_, errors);
  return errors.size() == before;
}

std::string ContentLibrary::sceneFile(int index) const {
  return build_.contains(index) ? "scenes/" + build_.scenes[index] + ".json" : std::string();
}

bool ContentLibrary::readScene(int index, std::string& text, ContentErrors& errors) const {
  if (!build_.contains(index)) {
    errors.push_back(
        {"build.json", "", "", 0, "there is no scene with build index " + std::to_string(index)});
    return false;
  }
  std::string why;
  if (!readContentFile(dir_, sceneFile(index), text, &why)) {
    errors.push_back({sceneFile(index), "", "", 0, "cannot read the scene file: " + why});
    return false;
  }
  return true;
}

// A missing folder gives an empty list and no fault, so a project without assets or prefabs still
// loads. For assets/guns.json the name is "guns" and the file "assets/guns.json".
std::vector<ContentFile> ContentLibrary::readFolder(const char* sub, ContentErrors& errors) const {
  std::vector<ContentFile> files;
  std::error_code ec;
  std::filesystem::path folder = dir_ / sub;
  if (!std::filesystem::is_directory(folder, ec))
    return files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (entry.path().extension() != ".json")
      continue;
    ContentFile f;
    f.name = entry.path().stem().string();
    f.file = std::string(sub) + "/" + entry.path().filename().string();
    // Listed here, but read like every content file: a link among them is refused.
    std::string why;
    if (!readContentFile(dir_, f.file, f.text, &why)) {
      errors.push_back({f.file, "", "", 0, "cannot read the file: " + why});
      continue;
    }
    files.push_back(std::move(f));
  }
  // Directory order differs between machines; loads must not.
  std::sort(files.begin(), files.end(),
            [](const ContentFile& a, const ContentFile& b) { return a.file < b.file; });
  return files;
}

bool ContentLibrary::loadShared(const Registry& registry, AssetStore& store, ContentErrors& errors,
                                SourceLines* lines) const {
  std::size_t before = errors.size();
  std::vector<ContentFile> assets = readFolder("assets", errors);
  std::vector<ContentFile> prefabs = readFolder("prefabs", errors);
  loadSharedContent(registry, project_, assets, prefabs, store, errors, dir_, lines);
  return errors.size() == before;
}

bool ContentLibrary::loadPrefabs(const Registry& registry, AssetStore& store,
                                 ContentErrors& errors) const {
  std::size_t before = errors.size();
  std::vector<ContentFile> prefabs = readFolder("prefabs", errors);
  // No asset files are passed, so asset names in the templates resolve against what the store
  // already holds.
  loadSharedContent(registry, project_, {}, prefabs, store, errors);
  return errors.size() == before;
}

std::unique_ptr<Scene> ContentLibrary::buildScene(const Registry& registry, const AssetStore& store,
                                                  int index, ContentErrors& errors,
                                                  const std::function<void(float)>& progress,
                                                  SceneLoadTimes* times, SourceLines* lines) const {
  Stopwatch clock;
  std::string text;
  if (!readScene(index, text, errors))
    return nullptr;
  if (times)
    times->read = clock.lap();
  LoadEnvironment env{registry, project_, store, lines};
  std::size_t before = errors.size();
  // readScene has checked the index by now, so the lookup in the build list is in range.
  std::unique_ptr<Scene> scene =
      qv::buildScene(env, text, sceneFile(index), build_.scenes[index], index, errors, progress);
  if (!scene)
    return nullptr;
  // The checks see a scene whose references are already bound, and their time counts as build
  // time.
  for (const SceneCheck& check : checks_)
    check(registry, *scene, sceneFile(index), errors);
  if (times)
    times->build = clock.lap();
  // A fault added by a check drops the finished scene here.
  if (errors.size() > before)
    return nullptr;
  return scene;
}

}  // namespace qv
