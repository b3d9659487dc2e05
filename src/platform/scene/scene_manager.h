#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/core/run.h"
#include "platform/core/system.h"
#include "platform/scene/content_library.h"

namespace qv {

// A background scene load. The scene is parsed and built on a worker
// thread; the switch happens on the main thread at the end of a frame, once
// the build is ready and activation is allowed.
class AsyncLoad {
 public:
  ~AsyncLoad();

  // 0.9 once only the activation remains; 1 when done. It moves at the end
  // of a frame, so every reader within a frame sees the same value.
  float progress() const { return shownProgress_; }
  // The scene is the active one.
  bool isDone() const { return done_; }
  // The scene was refused (its faults are in the log); it never activates.
  bool failed() const { return failed_; }
  // Another scene took over first, or nobody can release the held load any
  // more; it never activates.
  bool cancelled() const { return cancelled_; }
  int buildIndex() const { return index_; }

  // While false the load holds at 0.9 with its scene ready.
  bool allowSceneActivation = true;

 private:
  friend class SceneManager;
  int index_ = -1;
  std::atomic<float> progress_{0};
  float shownProgress_ = 0;
  std::atomic<bool> built_{false};
  bool done_ = false;
  bool failed_ = false;
  bool cancelled_ = false;
  std::thread worker_;
  // Written by the worker before `built_`, read by the main thread after.
  std::unique_ptr<Scene> scene_;
  ContentErrors errors_;
  SceneLoadTimes times_;
};

// Loads the scenes of the build list into the run: by build index or by
// name, at the end of the frame or in the background.
class SceneManager : public System {
 public:
  // Runs on the loader thread for background loads (on the main thread for
  // the others), after the scene is built and before it activates: work on
  // the new scene that need not hold up the frame, such as a navmesh bake.
  // It must touch nothing but the scene it is given.
  // `progress` takes the share of the hook's work done, 0 to 1, from any
  // thread, one call at a time; a background load shows it on its bar.
  using Progress = std::function<void(float)>;
  using PrepareHook = std::function<void(Scene&, const Progress& progress)>;

  SceneManager(Run& run, ContentLibrary content);
  ~SceneManager() override;

  const ContentLibrary& content() const { return content_; }
  const ProjectSettings& project() const { return content_.project(); }

  // Every asset and prefab of the content folder, once, before any scene.
  bool loadShared(ContentErrors& errors);
  // Builds and activates at once (start-up, tests). False when refused:
  // the active scene stays and the faults are in the log.
  bool loadSceneNow(int index);
  // The prefab files again (a live reload between frames); refused while a
  // background load reads the templates. False with the faults logged.
  bool reloadPrefabs();
  bool loadingInBackground() const;
  // A scene built elsewhere (a fuzzer's): prepared and activated at once.
  void activateNow(std::unique_ptr<Scene> scene);

  // At the end of this frame; asking again in the same frame is harmless.
  // A name or index outside the build list is refused with a log line.
  // The scene that takes over cancels every background load still pending:
  // they were asked for by the scene it replaces.
  void loadScene(int index);
  void loadScene(std::string_view name);
  // Null when the scene is not in the build list. Loads switch in the order
  // they were asked for, but a held load that its requester has let go of
  // is cancelled rather than left to block the ones behind it.
  std::shared_ptr<AsyncLoad> loadSceneAsync(int index);
  std::shared_ptr<AsyncLoad> loadSceneAsync(std::string_view name);

  // Where the time of the last scene that activated went.
  const SceneLoadTimes& lastLoadTimes() const { return lastLoad_; }
  // Where a scene change that cannot happen goes instead (a name or index
  // outside the build list, a refused scene, a failed background load), so
  // that the player is never left waiting for a scene that will not come.
  // -1, the default, leaves the active scene in place.
  void setFallbackScene(int index) { fallback_ = index; }
  int fallbackScene() const { return fallback_; }
  // Why the active scene is the fallback and not the scene asked for;
  // empty when the last change went where it was asked to.
  const std::string& fallbackFault() const { return fallbackFault_; }

  int activeSceneIndex() const;
  const std::string& activeSceneName() const;

  void addPrepareHook(PrepareHook hook) { prepareHooks_.push_back(std::move(hook)); }
  void addPrepareHook(std::function<void(Scene&)> hook) {
    prepareHooks_.push_back([hook = std::move(hook)](Scene& s, const Progress&) { hook(s); });
  }

  // Headless runs: a background load is finished by the end of the frame
  // that asked for it, so the frame a scene arrives in never depends on how
  // fast the loader thread ran.
  void setDeterministic(bool deterministic) { deterministic_ = deterministic; }

  void endFrame(Run& run) override;
  void shutdown(Run& run) override;

 private:
  int resolve(std::string_view name) const;
  bool valid(int index, std::string_view what) const;
  void prepare(Scene& scene, const Progress& progress) const;
  bool switchNow(int index, std::string fault);
  void activate(std::unique_ptr<Scene> scene, SceneLoadTimes times, std::string fault);
  void reportErrors(const ContentErrors& errors);
  // The fallback at the end of this frame, or at once.
  void fallBackLater(std::string fault);
  void fallBackNow(std::string fault);
  void switchToRequested();
  void activateReadyLoad();
  void cancel(const std::shared_ptr<AsyncLoad>& load);
  void cancelAbandoned();
  void retireBuilt();
  void joinAll();

  Run& run_;
  ContentLibrary content_;
  std::vector<PrepareHook> prepareHooks_;
  int requested_ = -1;
  // Set when the request is the fallback: the fault that sent it there.
  std::string requestFault_;
  int fallback_ = -1;
  std::string fallbackFault_;
  bool deterministic_ = false;
  std::vector<std::shared_ptr<AsyncLoad>> loads_;
  SceneLoadTimes lastLoad_;
  // Cancelled loads whose worker may still be building; joined once built,
  // so the frame never waits for them.
  std::vector<std::shared_ptr<AsyncLoad>> retiring_;
  // Their scenes, kept until the next scene activates: what a prepare hook
  // handed over for one is keyed by its address, which must not be reused
  // before the hooks' users have let go of it.
  std::vector<std::unique_ptr<Scene>> discarded_;
};

// Opens nothing itself: `content` is an opened folder. Applies the project's
// physics step to the run.
SceneManager& installSceneManager(Run& run, ContentLibrary content);

}  // namespace qv
