#pragma once
// The run object: everything one run of the game owns. No state lives
// outside it, so a test starts a fresh run, and ending a run (a simulated
// restart) makes every reference into it read as absent.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/asset_store.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/moved_transforms.h"
#include "platform/core/random.h"
#include "platform/core/registry.h"
#include "platform/core/scene.h"
#include "platform/core/sequence.h"
#include "platform/core/system.h"
#include "platform/core/time.h"
#include "platform/core/trace.h"

namespace qv {

struct RunOptions {
  std::uint64_t seed = 0;
  float fixedDeltaTime = 0.02f;
  bool echoLog = true;
};

class Run {
 public:
  explicit Run(const Registry& registry, RunOptions options = {});
  ~Run();
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  const Registry& registry() const { return *registry_; }
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Random& random() { return random_; }
  Log& log() { return log_; }
  Trace& trace() { return trace_; }
  AssetStore& assets() { return assets_; }
  // Transforms moved lately; read in beginFrame and as needed in the frame
  // (its rules are in moved_transforms.h).
  MovedTransforms& movedTransforms() { return moved_; }
  const MovedTransforms& movedTransforms() const { return moved_; }

  // --- systems
  template <class S>
  S& addSystem(std::unique_ptr<S> system) {
    S& s = *system;
    systemKeys_.push_back(&systemKey<S>);
    systems_.push_back(std::move(system));
    return s;
  }
  template <class S>
  S* system() const {
    for (std::size_t i = 0; i < systemKeys_.size(); ++i) {
      if (systemKeys_[i] == &systemKey<S>)
        return static_cast<S*>(systems_[i].get());
    }
    return nullptr;
  }

  // Game state that lasts exactly as long as the run (a shared instance):
  // one value of each type, made on first use, so a new run starts afresh.
  template <class T>
  T& state() {
    for (auto& [key, value] : states_) {
      if (key == &systemKey<T>)
        return *static_cast<T*>(value.get());
    }
    auto value = std::make_shared<T>();
    T& t = *value;
    states_.emplace_back(&systemKey<T>, std::move(value));
    return t;
  }

  // --- scenes
  Scene& activeScene() { return *scene_; }
  // Drops the active scene (its objects get onDisable and onDestroy) and
  // makes `scene` live: awake and onEnable, start before the next update.
  void activateScene(std::unique_ptr<Scene> scene);

  // --- searches: active objects only, in scene order
  GameObject* find(std::string_view nameOrPath) const;
  GameObject* findWithTag(std::string_view tag) const;
  // Fills `out` (cleared first); costs what it returns, not the scene's size.
  void findAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
  std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
  template <class T>
  T* findComponent() const;

  // --- creation and destruction
  GameObject& createObject(std::string name, Transform* parent = nullptr) {
    return scene_->createObject(std::move(name), parent);
  }
  // Deep copy of a scene object or a prefab, references inside the copy
  // remapped to the copy. Null parent: a root of the active scene.
  GameObject& instantiate(const GameObject& original, Transform* parent = nullptr,
                          bool keepWorld = false);
  GameObject& instantiate(const GameObject& original, Vec3 position, Quat rotation,
                          Transform* parent = nullptr);
  // At the end of the frame, or after `delaySeconds` of scaled time.
  void destroy(Object& target, float delaySeconds = 0);
  // At once: gone from every search and reference, no further callbacks, even
  // while a frame loop is iterating.
  void destroyImmediate(Object& target);

  // --- the frame
  // One whole frame with this much unscaled time passed.
  void frame(float unscaledSeconds);
  // The windowed game reads wall time; headless runs sum their frame times.
  void setRealtimeClock(double (*clock)()) {
    realtimeClock_ = clock;
    realtimeStart_ = clock ? clock() : 0;
  }

  // --- application
  void quit();
  bool quitRequested() const { return quitRequested_; }

 private:
  // The object model tells the run what changed; game code goes through
  // GameObject and Component instead.
  friend class Component;
  friend class GameObject;
  friend class Scene;
  friend class Transform;
  friend struct WaitSeconds;
  friend struct NextFrame;

  void attach(GameObject& object);
  void componentAdded(Component& c);
  void activeChanged(GameObject& object);
  void enabledChanged(Component& c);
  void tagChanged(GameObject& object, const std::string& oldTag);
  void startSequence(Component& owner, Sequence sequence);
  void stopSequences(Component& owner);
  void scheduleWake(Sequence::Handle h, double seconds);
  void scheduleNextFrame(Sequence::Handle h);

  // Scene order of the next object or component the run meets.
  std::uint64_t nextOrder() { return ++orderCounter_; }

  template <class S>
  static inline const char systemKey = 0;

  // The owner is held weakly: a destroyed owner reads as absent, so its
  // sequences end without a search for them.
  struct SequenceSlot {
    Sequence::Handle handle;
    RefBase owner;
    std::uint32_t epoch;
    bool cancelled;
  };
  // Null when the sequence is to end.
  static Component* ownerOf(const SequenceSlot& slot);
  struct DelayedDestroy {
    RefBase target;
    double at;
  };
  enum Phase { kFixedPhase, kUpdatePhase, kLatePhase, kPhaseCount };

  // `active` is the copy's own flag, so the original is only ever read.
  GameObject& instantiateCopy(const GameObject& original, Transform* parent, bool keepWorld,
                              bool active);
  void runFixedSteps();
  void runStarts();
  void dispatch(Phase phase);
  void resumeSequences();
  void endOfFrame();
  void setLive(Component& c, bool live);
  void propagateActive(GameObject& object, bool parentActive);
  void destroyObjectNow(GameObject& object);
  void destroyComponentNow(Component& c);
  void forget(Component& c);
  void forgetObject(GameObject& object);
  void unloadScene();
  // Execution order first, then scene order: the order of every callback kind.
  static bool runsBefore(const Component* a, const Component* b);
  // Gives `c` its scene order and queues it for the dispatch lists it needs.
  void enlist(Component& c);
  // Into the tag index at its scene-order place.
  void indexTag(GameObject& object);
  void mergeLists();
  void sweepSequences();
  void freeGraveyard();

  const Registry* registry_;
  Time time_;
  Random random_;
  Log log_;
  Trace trace_;
  AssetStore assets_;
  MovedTransforms moved_;
  std::vector<std::unique_ptr<System>> systems_;
  std::vector<const void*> systemKeys_;
  std::vector<std::pair<const void*, std::shared_ptr<void>>> states_;
  std::unique_ptr<Scene> scene_;

  std::uint64_t orderCounter_ = 0;
  double fixedAccumulator_ = 0;
  double (*realtimeClock_)() = nullptr;
  double realtimeStart_ = 0;

  // Per-phase dispatch lists, sorted by (execution order, scene order).
  // Each component knows its slot in each; the entry of a destroyed one turns
  // null at once and the list is compacted before its next dispatch, so a
  // loop over a list never meets freed memory and leaving it costs O(1).
  std::vector<Component*> lists_[kPhaseCount];
  std::vector<Component*> pendingInserts_[kPhaseCount];
  bool listsDirty_ = false;
  int iterating_ = 0;
  std::vector<Component*> pendingStarts_;
  std::vector<Component*> startBatch_;

  // Per tag, by scene order: a lookup costs what it returns, a removal log n.
  std::unordered_map<std::string, std::map<std::uint64_t, GameObject*>> tagIndex_;
  // While the whole scene goes, per-object bookkeeping is dropped at the end.
  bool unloading_ = false;

  std::vector<SequenceSlot> sequences_;
  bool resumingSequences_ = false;

  std::vector<RefBase> destroyQueue_;
  std::vector<DelayedDestroy> delayedDestroys_;
  // Destroyed objects wait here until the frame ends, so callers up the
  // stack (an update that destroyed its own object) still stand on live memory.
  std::vector<std::unique_ptr<GameObject>> graveyard_;
  std::vector<std::unique_ptr<Component>> componentGraveyard_;
  std::vector<RefBase> graveyardOwners_;

  bool quitRequested_ = false;
};

template <class T>
T* Run::findComponent() const {
  if (!scene_)
    return nullptr;
  for (const auto& root : scene_->roots()) {
    if (T* t = root->getComponentInChildren<T>())
      return t;
  }
  return nullptr;
}

}  // namespace qv
