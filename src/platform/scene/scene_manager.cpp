/*
 * Decides which scene is active and when it changes. Requests from loadScene are noted and carried
 * out in endFrame, while loadSceneAsync builds a scene on a worker thread that endFrame later
 * picks up; loadSceneNow and activateNow switch at once. These routes meet in activate, which
 * cancels the background loads still waiting. A worker hands over its result through the built_
 * flag, and the other thread touches the scene, errors and times of a load just after seeing it
 * set. A refused scene leads to the fallback scene, if one is set, on the loadScene and background
 * routes.
 */
#include "platform/scene/scene_manager.h"

#include <algorithm>

#include <utility>
#include "platform/core/stopwatch.h"

namespace qv {

// Destroying a thread that is still joinable ends the program, and the worker writes into this
// object through a raw pointer, so it has to finish first.
AsyncLoad::~AsyncLoad() {
  if (worker_.joinable())
    worker_.join();
}

SceneManager::SceneManager(Run& run, ContentLibrary content)
    : run_(run), content_(std::move(content)) {}

// Workers use the manager's content and hooks through `this`, so they must end before the members
// are destroyed.
SceneManager::~SceneManager() {
  joinAll();
}

SceneManager& installSceneManager(Run& run, ContentLibrary content) {
  // Read before `content` is moved into the manager on the next line.
  run.time().fixedDeltaTime = content.project().fixedDeltaTime;
  return run.addSystem(std::make_unique<SceneManager>(run, std::move(content)));
}

bool SceneManager::loadShared(ContentErrors& errors) {
  std::size_t before = errors.size();
  content_.loadShared(run_.registry(), run_.assets(), errors);
  // Copies out just the faults added by this call, so those the caller already had are not logged
  // again.
  ContentErrors mine(errors.begin() + std::ptrdiff_t(before), errors.end());
  reportErrors(mine);
  return errors.size() == before;
}

int SceneManager::resolve(std::string_view name) const {
  int index = content_.buildList().indexOf(name);
  if (index < 0)
    run_.log().errorOnce("scene-name:" + std::string(name),
                         "scene \"" + std::string(name) + "\" is not in the build list; ignored");
  return index;
}

bool SceneManager::valid(int index, std::string_view what) const {
  if (content_.buildList().contains(index))
    return true;
  run_.log().errorOnce("scene-index:" + std::to_string(index),
                       std::string(what) + ": there is no scene with build index " +
                           std::to_string(index) + "; ignored");
  return false;
}

void SceneManager::prepare(Scene& scene, const Progress& progress) const {
  // Hooks get equal parts of the bar: with two of them, the second at 0.5 reports (1 + 0.5) * 0.5
  // = 0.75. The lower bound of 1 avoids dividing by zero when there are none.
  float share = 1.0f / std::max<std::size_t>(prepareHooks_.size(), 1);
  for (std::size_t i = 0; i < prepareHooks_.size(); ++i) {
    prepareHooks_[i](scene, [&progress, share, i](float f) {
      if (progress)
        progress((i + std::clamp(f, 0.0f, 1.0f)) * share);
    });
  }
}

void SceneManager::reportErrors(const ContentErrors& errors) {
  for (const ContentError& e : errors)
    run_.log().error(e.text());
}

void SceneManager::activate(std::unique_ptr<Scene> scene, SceneLoadTimes times, std::string fault) {
  // Whatever the old scene still had loading in the background was asked
  // for by a scene that is about to go.
  for (const auto& l : loads_)
    cancel(l);
  loads_.clear();
  // Name and index are read now because the scene is moved away before the trace needs them.
  std::string name = scene->name();
  int index = scene->buildIndex();
  // Set before the switch, so the fault is already in place while the new scene is activated. A
  // switch without a fault clears the old one.
  fallbackFault_ = std::move(fault);
  Stopwatch clock;
  run_.activateScene(std::move(scene));
  // The old scene may have held prefabs that a reload replaced.
  run_.assets().releaseReplacedPrefabs();
  times.activate = clock.lap();
  lastLoad_ = times;
  discarded_.clear();
  run_.trace().emit("scene", {{"name", name}, {"index", index}});
}

bool SceneManager::loadSceneNow(int index) {
  return switchNow(index, {});
}

// Builds and prepares the scene completely before touching the active one, so a refusal returns
// false with the old scene still running.
bool SceneManager::switchNow(int index, std::string fault) {
  if (!valid(index, "load scene"))
    return false;
  ContentErrors errors;
  SceneLoadTimes times;
  std::unique_ptr<Scene> scene =
      content_.buildScene(run_.registry(), run_.assets(), index, errors, {}, &times);
  if (!scene) {
    reportErrors(errors);
    run_.log().error("scene \"" + content_.buildList().scenes[index] + "\" refused; " +
                     std::to_string(errors.size()) + " fault(s)");
    return false;
  }
  Stopwatch clock;
  prepare(*scene, {});
  times.bake = clock.lap();
  activate(std::move(scene), times, std::move(fault));
  return true;
}

void SceneManager::activateNow(std::unique_ptr<Scene> scene) {
  prepare(*scene, {});
  activate(std::move(scene), SceneLoadTimes{}, {});
}

// A load that is built but not yet allowed to activate counts as well, since it is neither done
// nor failed.
bool SceneManager::loadingInBackground() const {
  for (const auto& l : loads_) {
    if (!l->isDone() && !l->failed())
      return true;
  }
  return false;
}

bool SceneManager::reloadPrefabs() {
  // A worker reads the asset store from its own thread, so prefabs must not be replaced meanwhile.
  if (loadingInBackground()) {
    run_.log().error("reload prefabs: a scene is loading in the background");
    return false;
  }
  ContentErrors errors;
  content_.loadPrefabs(run_.registry(), run_.assets(), errors);
  reportErrors(errors);
  return errors.empty();
}

// Used where a call arrives in the middle of a frame: the fallback is entered like an ordinary
// request and endFrame carries it out. The fault text kept with it marks it as a fallback.
void SceneManager::fallBackLater(std::string fault) {
  if (fallback_ < 0)
    return;
  requested_ = fallback_;
  requestFault_ = std::move(fault);
}

void SceneManager::fallBackNow(std::string fault) {
  if (fallback_ < 0)
    return;
  run_.log().error(fault + "; going to the fallback scene");
  // A fallback that is refused itself leaves the active scene in place.
  switchNow(fallback_, std::move(fault));
}

void SceneManager::loadScene(int index) {
  if (!valid(index, "load scene")) {
    fallBackLater("there is no scene with build index " + std::to_string(index));
    return;
  }
  // Just noted here, so of several calls in one frame the last one wins. Clearing the fault keeps
  // this request from passing as a fallback left by an earlier bad call.
  requested_ = index;
  requestFault_.clear();
}

void SceneManager::loadScene(std::string_view name) {
  int index = resolve(name);
  if (index < 0) {
    fallBackLater("scene \"" + std::string(name) + "\" is not in the build list");
    return;
  }
  requested_ = index;
  requestFault_.clear();
}

std::shared_ptr<AsyncLoad> SceneManager::loadSceneAsync(std::string_view name) {
  int index = resolve(name);
  if (index < 0) {
    fallBackLater("scene \"" + std::string(name) + "\" is not in the build list");
    return nullptr;
  }
  return loadSceneAsync(index);
}

std::shared_ptr<AsyncLoad> SceneManager::loadSceneAsync(int index) {
  if (!valid(index, "load scene in the background")) {
    fallBackLater("there is no scene with build index " + std::to_string(index));
    return nullptr;
  }
  auto load = std::make_shared<AsyncLoad>();
  load->index_ = index;
  // The worker gets a raw pointer on purpose: a shared one would raise the use count that
  // cancelAbandoned tests.
  AsyncLoad* l = load.get();
  // The worker reads only the registry, the content and the asset store,
  // none of which change once the run is under way.
  load->worker_ = std::thread([this, l] {
    // Building and the work before activation (a navmesh bake) share the
    // bar up to 0.9, half each when there is such work.
    float built = prepareHooks_.empty() ? 0.9f : 0.45f;
    l->scene_ = content_.buildScene(
        run_.registry(), run_.assets(), l->index_, l->errors_,
        [l, built](float f) { l->progress_.store(f * built); }, &l->times_);
    if (l->scene_) {
      Stopwatch clock;
      prepare(*l->scene_, [l, built](float f) { l->progress_.store(built + f * (0.9f - built)); });
      l->times_.bake = clock.lap();
    }
    l->progress_.store(0.9f);
    // Must be the worker's last write. The release pairs with the acquire in activateReadyLoad and
    // retireBuilt, which makes scene_, errors_ and times_ visible there.
    l->built_.store(true, std::memory_order_release);
  });
  loads_.push_back(load);
  return load;
}

int SceneManager::activeSceneIndex() const {
  return run_.activeScene().buildIndex();
}

const std::string& SceneManager::activeSceneName() const {
  return run_.activeScene().name();
}

// Does not stop the thread, which builds to its end; the retiring list keeps the load alive until
// then.
void SceneManager::cancel(const std::shared_ptr<AsyncLoad>& load) {
  load->cancelled_ = true;
  retiring_.push_back(load);
}

// Held and let go of: nobody is left to allow its activation. Asked once
// per load: cancelling hands the load to the retiring list, which holds a
// second reference, so a later count would keep it here with its scene gone.
void SceneManager::cancelAbandoned() {
  std::erase_if(loads_, [this](const std::shared_ptr<AsyncLoad>& l) {
    // A count of 1 means that just loads_ holds it. A load that is allowed to activate goes ahead
    // even when its handle was dropped.
    if (l.use_count() != 1 || l->allowSceneActivation)
      return false;
    cancel(l);
    return true;
  });
}

void SceneManager::retireBuilt() {
  std::erase_if(retiring_, [this](const std::shared_ptr<AsyncLoad>& l) {
    // A load still building is left for a later frame, so the join below does not hold up this
    // one.
    if (!l->built_.load(std::memory_order_acquire))
      return false;
    if (l->worker_.joinable())
      l->worker_.join();
    if (l->scene_)
      discarded_.push_back(std::move(l->scene_));
    return true;
  });
}

void SceneManager::switchToRequested() {
  if (requested_ < 0)
    return;
  // Emptied before the switch, so a request made during it is kept for the next frame.
  int index = std::exchange(requested_, -1);
  std::string fault = std::exchange(requestFault_, {});
  // A request with a fault was itself the fallback; if that is refused, trying it again would fail
  // the same way, so the active scene stays.
  if (switchNow(index, fault) || !fault.empty())
    return;
  fallBackNow("scene \"" + content_.buildList().scenes[index] + "\" was refused");
}

// Background loads switch in the order they were asked for.
void SceneManager::activateReadyLoad() {
  if (loads_.empty())
    return;
  // A copy of the pointer, because the load is erased from loads_ below and still used afterwards.
  std::shared_ptr<AsyncLoad> head = loads_.front();
  if (!head->built_.load(std::memory_order_acquire))
    return;
  if (!head->scene_) {
    if (head->worker_.joinable())
      head->worker_.join();
    head->failed_ = true;
    // Removed before falling back, since activate cancels whatever is still in loads_.
    loads_.erase(loads_.begin());
    reportErrors(head->errors_);
    const std::string& name = content_.buildList().scenes[head->index_];
    run_.log().error("scene \"" + name + "\" refused; its background load ends");
    fallBackNow("scene \"" + name + "\" was refused during a background load");
    return;
  }
  // A finished head that is not allowed yet also holds back the loads behind it.
  if (!head->allowSceneActivation)
    return;
  if (head->worker_.joinable())
    head->worker_.join();
  loads_.erase(loads_.begin());
  activate(std::move(head->scene_), head->times_, {});
  head->progress_.store(1.0f);
  head->shownProgress_ = 1.0f;
  head->done_ = true;
}

// Abandoned loads go first, so they cannot activate in this frame. A noted request comes before
// background loads and cancels them if it succeeds. retireBuilt runs last and can collect what was
// cancelled on the way.
void SceneManager::endFrame(Run&) {
  cancelAbandoned();
  switchToRequested();
  for (auto& l : loads_) {
    // Waiting here makes a load finish in the frame it was asked for, independent of thread
    // timing.
    if (deterministic_ && l->worker_.joinable())
      l->worker_.join();
    // Copied once a frame, so the shown value holds still while the worker moves on.
    l->shownProgress_ = l->progress_.load();
  }
  activateReadyLoad();
  retireBuilt();
}

void SceneManager::joinAll() {
  for (auto* list : {&loads_, &retiring_}) {
    for (auto& l : *list) {
      if (l->worker_.joinable())
        l->worker_.join();
    }
  }
}

void SceneManager::shutdown(Run&) {
  // A caller may hold a load beyond this point, so clearing the lists would not be enough to end
  // its worker.
  joinAll();
  loads_.clear();
  retiring_.clear();
  discarded_.clear();
}

}  // namespace qv
