/*
 * Drives one scene through its frames: it wakes, starts, updates and destroys components, resumes
 * their coroutines and calls the systems at fixed points. Work that would disturb a running loop
 * is deferred. New components wait in pending lists until mergeLists, removed ones leave a null in
 * their slot, and destroyed memory waits in graveyards until freeGraveyard finds no loop active.
 * The slot numbers stored on components must therefore match the lists at all times. Sequences are
 * tied to their owner by a reference and an epoch, so stopping them is a counter bump and a later
 * sweep frees them.
 */
#include "platform/core/run.h"

#include <algorithm>

#include "platform/core/invariant.h"

namespace qv {

// ---------------------------------------------------------------- sequences

void WaitSeconds::await_suspend(Sequence::Handle h) const noexcept {
  h.promise().run->scheduleWake(h, seconds);
}

void NextFrame::await_suspend(Sequence::Handle h) const noexcept {
  h.promise().run->scheduleNextFrame(h);
}

// ---------------------------------------------------------------- run

Run::Run(const Registry& registry, RunOptions options)
    : registry_(&registry), random_(options.seed), scene_(std::make_unique<Scene>("", -1)) {
  time_.fixedDeltaTime = options.fixedDeltaTime;
  log_.setEcho(options.echoLog);
  // The trace keeps pointers into time_, so its entries follow this run's clock without being told
  // of each frame.
  trace_.setClock(&time_.frameCount, &time_.time);
  // An empty scene stands in until the first activateScene, so objects can be instantiated before
  // then.
  scene_->run_ = this;
}

Run::~Run() {
  // Systems are shut down first but freed last, and unloadScene still calls their sceneUnloading
  // in between.
  for (auto& s : systems_)
    s->shutdown(*this);
  unloadScene();
  for (auto& slot : sequences_) {
    if (slot.handle)
      slot.handle.destroy();
  }
  // Must come before freeGraveyard: its sweep would otherwise destroy the same coroutine handles a
  // second time.
  sequences_.clear();
  freeGraveyard();
  assets_.clear();
  systems_.clear();
}

void Run::quit() {
  if (quitRequested_)
    return;
  quitRequested_ = true;
  trace_.emit("quit");
}

// ------------------------------------------------ attach and activation

void Run::attach(GameObject& root) {
  // Scene order: a depth-first walk hands out increasing numbers.
  std::vector<GameObject*> stack{&root};
  // Children are pushed in reverse so that the first is popped first: a root with children A and
  // B, where A has child C, is numbered root, A, C, B.
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->scene_ = root.scene_;
    o->order_ = nextOrder();
    // The tag index is keyed by order_, so the number has to be assigned before this.
    indexTag(*o);
    for (auto& c : o->components_)
      enlist(*c);
    auto& children = o->transform_.children_;
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      stack.push_back(it->get());
  }
  // Appearing in the scene counts as a move for whoever mirrors placements.
  moved_.record(root.transform_);
  Transform* parent = root.transform_.parent_;
  propagateActive(root, parent ? parent->owner_->activeInHierarchy_ : true);
}

void Run::componentAdded(Component& c) {
  enlist(c);
  // Under an inactive owner nothing is called yet; propagateActive wakes the component when the
  // object first becomes active.
  if (c.owner_->activeInHierarchy_) {
    c.awoken_ = true;
    c.awake();
    if (c.enabled_)
      setLive(c, true);
  }
}

void Run::activeChanged(GameObject& object) {
  Transform* parent = object.transform_.parent_;
  propagateActive(object, parent ? parent->owner_->activeInHierarchy_ : true);
}

void Run::enabledChanged(Component& c) {
  // Before awake a change of enabled_ needs no action, because propagateActive reads the flag when
  // it wakes the component.
  if (!c.awoken_ || c.isDestroyed())
    return;
  setLive(c, c.enabled_ && c.owner_->activeInHierarchy_);
}

void Run::setLive(Component& c, bool live) {
  // Repeated requests end here, so onEnable and onDisable alternate. The flag changes before the
  // callback, so a nested call made from it compares against the new state.
  if (c.live_ == live)
    return;
  c.live_ = live;
  if (live) {
    // Queued once until started, however often it is toggled. Disabling does not take it off the
    // queue; runStarts skips it if it is not live by then.
    if (!c.started_ && !c.pendingStart_) {
      c.pendingStart_ = true;
      // The index lets forget clear the entry without searching the queue.
      c.startSlot_ = int(pendingStarts_.size());
      pendingStarts_.push_back(&c);
    }
    c.onEnable();
  } else {
    c.onDisable();
  }
}

void Run::propagateActive(GameObject& o, bool parentActive) {
  // An object is active only if its whole chain of ancestors is: a child with activeSelf_ true
  // under an inactive parent stays inactive.
  bool active = parentActive && o.activeSelf_ && !o.isDestroyed();
  if (active != o.activeInHierarchy_) {
    // Set before any callback, so callbacks see the new state and the loop can tell when one of
    // them reverses it.
    o.activeInHierarchy_ = active;
    // Index loops: a callback may add components or children as we go.
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
      if (o.activeInHierarchy_ != active)
        return;  // a callback switched it back
      Component& c = *o.components_[i];
      if (c.isDestroyed())
        continue;
      if (active) {
        if (!c.awoken_) {
          c.awoken_ = true;
          c.awake();
        }
        // Checked again because awake may have disabled the component or deactivated its object.
        if (c.enabled_ && o.activeInHierarchy_)
          setLive(c, true);
      } else {
        setLive(c, false);
        // Deactivating the object ends its sequences. Disabling just the component goes through
        // enabledChanged, which leaves them running.
        stopSequences(c);
      }
    }
    o.awoken_ = o.awoken_ || active;
  }
  // Children are visited even when this object did not change, and the current flag is passed on
  // rather than the local one, since a callback may have altered it.
  auto& children = o.transform_.children_;
  for (std::size_t i = 0; i < children.size(); ++i) {
    propagateActive(*children[i], o.activeInHierarchy_);
  }
}

void Run::tagChanged(GameObject& o, const std::string& oldTag) {
  // The entry is found by order_ alone, so the number must not have changed since the object was
  // indexed.
  if (auto it = tagIndex_.find(oldTag); it != tagIndex_.end())
    it->second.erase(o.order_);
  if (!o.isDestroyed())
    indexTag(o);
}

void Run::indexTag(GameObject& o) {
  tagIndex_[o.tag_].emplace(o.order_, &o);
}

// ------------------------------------------------ scenes

void Run::activateScene(std::unique_ptr<Scene> scene) {
  // The old scene's onDestroy callbacks run while it is still the current scene, and its memory is
  // released before the new one takes its place.
  unloadScene();
  freeGraveyard();
  scene_ = std::move(scene);
  scene_->run_ = this;
  for (std::size_t i = 0; i < scene_->roots_.size(); ++i) {
    scene_->roots_[i]->scene_ = scene_.get();
    attach(*scene_->roots_[i]);
  }
  // Systems hear of the scene only after its active objects have woken, so they also meet whatever
  // awake created.
  for (auto& s : systems_)
    s->sceneActivated(*this, *scene_);
}

void Run::unloadScene() {
  if (!scene_)
    return;
  for (auto& s : systems_)
    s->sceneUnloading(*this, *scene_);
  // Searching the dispatch lists, sequences and tag index per object made a
  // large scene's unload quadratic. Everything in them belongs to this scene
  // (or was made by its onDestroy callbacks and goes with it), so they are
  // emptied once at the end instead.
  unloading_ = true;
  // Each pass moves one root to the graveyard. Roots that an onDestroy callback adds are picked up
  // by the same loop.
  while (!scene_->roots_.empty())
    destroyObjectNow(*scene_->roots_.back());
  unloading_ = false;
  // Nulled rather than cleared, because a dispatch loop further up the stack may still be indexing
  // up to the size it read at its start.
  for (auto& list : lists_)
    std::fill(list.begin(), list.end(), nullptr);
  listsDirty_ = true;
  for (auto& pending : pendingInserts_)
    pending.clear();
  pendingStarts_.clear();
  // Only marked here, since the unload may have been called from inside one of these coroutines;
  // the sweep destroys the handles later.
  for (auto& slot : sequences_)
    slot.cancelled = true;
  tagIndex_.clear();
}

// ------------------------------------------------ searches

GameObject* Run::find(std::string_view path) const {
  if (!scene_)
    return nullptr;
  std::size_t slash = path.find('/');
  // With a slash, the first part must name a root and the rest is resolved from it. If several
  // roots share the name, the next is tried when one lacks the path.
  if (slash != std::string_view::npos) {
    std::string_view rootName = path.substr(0, slash);
    for (const auto& r : scene_->roots_) {
      if (r->name_ != rootName || !r->activeInHierarchy_)
        continue;
      Transform* t = r->transform_.find(path.substr(slash + 1));
      if (t && t->owner_->activeInHierarchy_)
        return t->owner_;
    }
    return nullptr;
  }
  // Without a slash the name matches at any depth, in scene order. An inactive object is skipped
  // with its whole subtree, since nothing beneath it can be active.
  std::vector<const GameObject*> stack;
  for (auto it = scene_->roots_.rbegin(); it != scene_->roots_.rend(); ++it)
    stack.push_back(it->get());
  while (!stack.empty()) {
    const GameObject* o = stack.back();
    stack.pop_back();
    if (!o->activeInHierarchy_)
      continue;
    if (o->name_ == path)
      return const_cast<GameObject*>(o);
    auto& children = o->transform_.children_;
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      stack.push_back(it->get());
  }
  return nullptr;
}

GameObject* Run::findWithTag(std::string_view tag) const {
  auto it = tagIndex_.find(std::string(tag));
  if (it == tagIndex_.end())
    return nullptr;
  for (const auto& [order, o] : it->second) {
    if (o->activeInHierarchy_)
      return o;
  }
  return nullptr;
}

void Run::findAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
  // Cleared first, so a caller can pass the same vector each time and keep its capacity.
  out.clear();
  // Heterogeneous lookup would need a custom hash; tags are short.
  auto it = tagIndex_.find(std::string(tag));
  if (it == tagIndex_.end())
    return;
  for (const auto& [order, o] : it->second) {
    if (o->activeInHierarchy_)
      out.push_back(o);
  }
}

std::vector<GameObject*> Run::findAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  findAllWithTag(tag, out);
  return out;
}

// ------------------------------------------------ instantiate

GameObject& Run::instantiate(const GameObject& original, Transform* parent, bool keepWorld) {
  return instantiateCopy(original, parent, keepWorld, original.activeSelf_);
}

GameObject& Run::instantiateCopy(const GameObject& original, Transform* parent, bool keepWorld,
                                 bool active) {
  std::unordered_map<const Object*, Object*> map;
  std::vector<Component*> copies;
  Log& log = log_;

  auto cloneTree = [&](auto& self, const GameObject& src) -> std::unique_ptr<GameObject> {
    auto dst = std::make_unique<GameObject>(src.name_);
    dst->tag_ = src.tag_;
    dst->layer_ = src.layer_;
    dst->activeSelf_ = src.activeSelf_;
    dst->transform_.localPosition_ = src.transform_.localPosition_;
    dst->transform_.localRotation_ = src.transform_.localRotation_;
    dst->transform_.localScale_ = src.transform_.localScale_;
    // Object and transform are separate keys because a field may refer to either one.
    map[&src] = dst.get();
    map[&src.transform_] = &dst->transform_;
    for (const auto& c : src.components_) {
      if (c->isDestroyed())
        continue;
      const TypeInfo& type = c->type();
      if (!type.clone) {
        log.errorOnce("clone:" + type.name, "instantiate: " + src.path() + ": component " +
                                                type.name + " cannot be copied; left out");
        continue;
      }
      std::unique_ptr<Component> copy(static_cast<Component*>(type.clone(*c).release()));
      copy->owner_ = dst.get();
      map[c.get()] = copy.get();
      copies.push_back(copy.get());
      dst->components_.push_back(std::move(copy));
    }
    for (const auto& child : src.transform_.children_) {
      if (child->isDestroyed())
        continue;
      auto childCopy = self(self, *child);
      childCopy->transform_.parent_ = &dst->transform_;
      dst->transform_.children_.push_back(std::move(childCopy));
    }
    return dst;
  };

  // Read from the original, since the copy starts with only local values and may get a different
  // parent.
  Vec3 worldPosition = original.transform_.position();
  Quat worldRotation = original.transform_.rotation();
  std::unique_ptr<GameObject> root = cloneTree(cloneTree, original);
  root->name_ += "(Clone)";
  root->activeSelf_ = active;
  // Done once the whole tree exists: a component on the first child may refer to the second, which
  // had no copy yet when the first was cloned.
  for (Component* c : copies)
    remapReferences(*c, c->type(), map);

  GameObject& r = *root;
  std::vector<GameObject*> stack{&r};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    // attach hands the root's scene down to the subtree, so the root's must be set before that
    // call.
    o->scene_ = scene_.get();
    for (auto& c : o->transform_.children_)
      stack.push_back(c.get());
  }
  if (parent) {
    r.transform_.parent_ = parent;
    parent->children_.push_back(std::move(root));
  } else {
    scene_->roots_.push_back(std::move(root));
  }
  // Needs the parent link made above, as these setters take world values. Scale is not adjusted
  // and stays the original's local scale.
  if (keepWorld) {
    r.transform_.setPosition(worldPosition);
    r.transform_.setRotation(worldRotation);
  }
  // Comes last because it runs awake, which must find the copy linked, remapped and placed.
  attach(r);
  return r;
}

GameObject& Run::instantiate(const GameObject& original, Vec3 position, Quat rotation,
                             Transform* parent) {
  // Placed before it wakes, so awake already sees where it stands. The
  // original is never written: a prefab is read by the loader thread too.
  GameObject& copy = instantiateCopy(original, parent, false, false);
  copy.transform_.setPosition(position);
  copy.transform_.setRotation(rotation);
  copy.setActive(original.activeSelf_);
  return copy;
}

// ------------------------------------------------ destruction

void Run::destroy(Object& target, float delaySeconds) {
  // Queuing a live object twice is harmless: the first destruction clears its anchor, and the
  // second entry then reads as null.
  if (target.isDestroyed())
    return;
  if (delaySeconds > 0) {
    // The delay is in game time: at a timeScale of 0.5, a delay of 2 lasts about 4 unscaled
    // seconds. Zero or less means the end of this frame.
    delayedDestroys_.push_back({RefBase(&target), time_.time + delaySeconds});
  } else {
    destroyQueue_.emplace_back(&target);
  }
}

void Run::destroyImmediate(Object& target) {
  if (auto* o = dynamic_cast<GameObject*>(&target)) {
    destroyObjectNow(*o);
  } else if (auto* c = dynamic_cast<Component*>(&target)) {
    destroyComponentNow(*c);
  } else if (auto* t = dynamic_cast<Transform*>(&target)) {
    destroyObjectNow(t->gameObject());
  }
}

void Run::destroyObjectNow(GameObject& o) {
  if (o.isDestroyed())
    return;
  // Set before any callback, so a nested destroy of the same object returns at once and the
  // children below see a destroyed ancestor.
  o.destroyed_ = true;
  // Only the topmost destroyed object changes hands. Its descendants stay in their parents' child
  // lists and are freed along with it, so the loop over children below never shifts.
  bool top = true;
  for (Transform* p = o.transform_.parent_; p; p = p->parent_) {
    if (p->owner_->isDestroyed())
      top = false;
  }
  // Disable the whole subtree first, then tell every component it goes.
  for (std::size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    setLive(c, false);
    if (!unloading_)
      stopSequences(c);
  }
  auto& children = o.transform_.children_;
  // Children finish completely here, so their onDestroy runs before that of this object's
  // components.
  for (std::size_t i = 0; i < children.size(); ++i)
    destroyObjectNow(*children[i]);
  for (std::size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (c.isDestroyed())
      continue;
    c.destroyed_ = true;
    // A component that never woke gets no onDestroy.
    if (c.awoken_)
      c.onDestroy();
    forget(c);
    // Until this point references to the component still resolve, so its own onDestroy can be
    // reached through them.
    c.detachAnchor();
  }
  o.activeInHierarchy_ = false;
  forgetObject(o);
  o.detachAnchor();
  o.transform_.detachAnchor();
  if (!top)
    return;
  auto& siblings = o.transform_.parent_ ? o.transform_.parent_->children_
                   : o.scene_           ? o.scene_->roots_
                                        : graveyard_;
  // From the back: an unload takes the last root each time.
  for (auto it = siblings.rbegin(); it != siblings.rend(); ++it) {
    if (it->get() == &o) {
      std::unique_ptr<GameObject> dead = std::move(*it);
      // A reverse iterator's base lies one past its element, so stepping on once before taking the
      // base gives the element itself.
      siblings.erase(std::next(it).base());
      // Kept in memory for now, since a method of this object may still be on the call stack.
      graveyard_.push_back(std::move(dead));
      break;
    }
  }
}

void Run::destroyComponentNow(Component& c) {
  if (c.isDestroyed())
    return;
  c.destroyed_ = true;
  setLive(c, false);
  stopSequences(c);
  if (c.awoken_)
    c.onDestroy();
  forget(c);
  c.detachAnchor();
  // The owner's component list is trimmed at the end of the frame, so a
  // loop over it is not shifted under its feet.
  graveyardOwners_.emplace_back(c.owner_);
}

void Run::forget(Component& c) {
  // During an unload the lists are emptied in one go afterwards, so slots are not cleared one by
  // one.
  if (unloading_)
    return;
  auto clear = [&c](std::vector<Component*>& list, int& slot) {
    QV_INVARIANT(slot < 0 || (std::size_t(slot) < list.size() && list[std::size_t(slot)] == &c),
                 "a component's dispatch slot holds that component");
    // The entry becomes null instead of being erased, which keeps every other component's slot
    // number right and running loops in step.
    if (slot >= 0 && std::size_t(slot) < list.size() && list[std::size_t(slot)] == &c)
      list[std::size_t(slot)] = nullptr;
    slot = -1;
  };
  for (int p = 0; p < kPhaseCount; ++p) {
    // Only the dispatch lists need the mark; mergeLists compacts a non-empty pending list
    // regardless.
    if (c.dispatchSlot_[p] >= 0)
      listsDirty_ = true;
    clear(lists_[p], c.dispatchSlot_[p]);
    clear(pendingInserts_[p], c.pendingSlot_[p]);
  }
  clear(pendingStarts_, c.startSlot_);
  // Its sequences see the owner gone and end at the next sweep.
}

void Run::forgetObject(GameObject& o) {
  if (unloading_)
    return;
  if (auto it = tagIndex_.find(o.tag_); it != tagIndex_.end())
    it->second.erase(o.order_);
}

void Run::freeGraveyard() {
  // Memory stays while a component loop or a sequence pass is under way. endOfFrame calls again
  // once they have finished.
  if (iterating_ > 0 || resumingSequences_)
    return;
  // Coroutine frames go first, while the objects they may refer to still exist in memory.
  sweepSequences();
  for (RefBase& owner : graveyardOwners_) {
    auto* o = static_cast<GameObject*>(owner.raw());
    // A null owner was itself destroyed, so its components are freed together with it.
    if (!o)
      continue;
    auto& comps = o->components_;
    for (auto it = comps.begin(); it != comps.end();) {
      if ((*it)->isDestroyed()) {
        componentGraveyard_.push_back(std::move(*it));
        it = comps.erase(it);
      } else {
        ++it;
      }
    }
  }
  graveyardOwners_.clear();
  componentGraveyard_.clear();
  // Must precede the clear below, because it reads the flags and parent links of the destroyed
  // objects.
  moved_.dropDestroyed();
  graveyard_.clear();
}

// ------------------------------------------------ dispatch lists

bool Run::runsBefore(const Component* a, const Component* b) {
  // Execution order decides first; ties fall back to scene order, so the sequence of calls is the
  // same each time.
  int oa = a->type().executionOrder, ob = b->type().executionOrder;
  return oa != ob ? oa < ob : a->order_ < b->order_;
}

void Run::enlist(Component& c) {
  c.order_ = nextOrder();
  unsigned callbacks = c.type().callbacks;
  // The position in this array is the phase index used for lists_ and pendingInserts_, so the two
  // orders must agree.
  const unsigned phaseCallback[kPhaseCount] = {kFixedUpdate, kUpdate, kLateUpdate};
  for (int p = 0; p < kPhaseCount; ++p) {
    // A component already listed or waiting is not added again, which makes a repeated enlist
    // harmless.
    if (!(callbacks & phaseCallback[p]) || c.dispatchSlot_[p] >= 0 || c.pendingSlot_[p] >= 0)
      continue;
    c.pendingSlot_[p] = int(pendingInserts_[p].size());
    pendingInserts_[p].push_back(&c);
  }
}

void Run::mergeLists() {
  for (int p = 0; p < kPhaseCount; ++p) {
    auto& list = lists_[p];
    auto& pending = pendingInserts_[p];
    if (!listsDirty_ && pending.empty())
      continue;
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
    pending.erase(std::remove(pending.begin(), pending.end(), nullptr), pending.end());
    // Removing nulls keeps the old part sorted, so only the newcomers need sorting before the two
    // parts are merged.
    std::size_t old = list.size();
    for (Component* c : pending)
      c->pendingSlot_[p] = -1;
    list.insert(list.end(), pending.begin(), pending.end());
    pending.clear();
    std::sort(list.begin() + old, list.end(), runsBefore);
    std::inplace_merge(list.begin(), list.begin() + old, list.end(), runsBefore);
    // Merging shifts positions, so every slot is written again; forget relies on them.
    for (std::size_t i = 0; i < list.size(); ++i)
      list[i]->dispatchSlot_[p] = int(i);
  }
  listsDirty_ = false;
}

// ------------------------------------------------ the frame

void Run::frame(float unscaledSeconds) {
  // A negative time counts as zero and a long stall is cut to the maximum, so game time neither
  // runs back nor leaps.
  float dt = std::clamp(unscaledSeconds, 0.0f, Time::kMaxFrameTime);
  ++time_.frameCount;
  time_.unscaledDeltaTime = dt;
  time_.deltaTime = dt * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.unscaledTime += dt;
  time_.realtimeSinceStartup =
      realtimeClock_ ? realtimeClock_() - realtimeStart_ : time_.unscaledTime;

  moved_.beforeSystems();
  for (auto& s : systems_)
    s->beginFrame(*this);
  // Every system has read the moves made before the frame: the list starts
  // over, keeping what the beginFrames themselves moved.
  moved_.reset();
  // Covers what was enabled since the last pass. The second call below starts what the fixed steps
  // added, in time for this frame's update.
  runStarts();
  runFixedSteps();
  runStarts();
  dispatch(kUpdatePhase);
  resumeSequences();
  dispatch(kLatePhase);
  for (auto& s : systems_)
    s->render(*this);
  endOfFrame();
}

void Run::runFixedSteps() {
  // While paused no steps run, and the accumulated remainder is kept for later.
  if (time_.timeScale <= 0)
    return;
  float frameDelta = time_.deltaTime;
  // As engines do: physics takes at most the maximum allowed time step a
  // frame, and falls behind game time rather than hang a fast-forward.
  double feed = std::min<double>(frameDelta, Time::kMaxAllowedTimestep);
  if (frameDelta > Time::kMaxAllowedTimestep)
    log_.errorOnce("fixed steps: time step",
                   "fixed steps: a frame of " + std::to_string(frameDelta) +
                       " s of game time exceeds the maximum allowed time step of " +
                       std::to_string(Time::kMaxAllowedTimestep) +
                       " s; physics runs slower than game time");
  // The remainder carries over: with steps of 0.02 s, a feed of 0.05 gives two steps and leaves
  // 0.01, and the next 0.05 gives three.
  fixedAccumulator_ += feed;
  int steps = 0;
  // Half a microsecond of slack so 0.02 + 0.02 + ... meets its steps.
  while (fixedAccumulator_ + 5e-7 >= time_.fixedDeltaTime) {
    if (++steps > Time::kMaxFixedStepsPerFrame) {
      log_.errorOnce("fixed steps: count",
                     "fixed steps: a step of " + std::to_string(time_.fixedDeltaTime) +
                         " s needs more than " + std::to_string(Time::kMaxFixedStepsPerFrame) +
                         " steps a frame; the rest of the frame's time is dropped");
      fixedAccumulator_ = 0;
      break;
    }
    fixedAccumulator_ -= time_.fixedDeltaTime;
    time_.inFixedStep = true;
    // Code run inside a step reads the step length as deltaTime; the frame's own value is put back
    // after each step.
    time_.deltaTime = time_.fixedDeltaTime;
    dispatch(kFixedPhase);
    for (auto& s : systems_)
      s->fixedStep(*this);
    time_.inFixedStep = false;
    time_.deltaTime = frameDelta;
  }
}

void Run::runStarts() {
  // Starts may enable more components; those start in the same pass.
  for (int round = 0; round < 8 && !pendingStarts_.empty(); ++round) {
    // startBatch_ is empty at this point, so starts queued by the callbacks collect in
    // pendingStarts_ for the next round. Any left after eight rounds wait for the next call.
    startBatch_.swap(pendingStarts_);
    pendingStarts_.clear();
    // Off the queue: one destroyed from here on stays in memory until the
    // batch is done, and is skipped by its flag.
    startBatch_.erase(std::remove(startBatch_.begin(), startBatch_.end(), nullptr),
                      startBatch_.end());
    // The slot refers to pendingStarts_. Left as it was, it would point forget at another
    // component's entry.
    for (Component* c : startBatch_)
      c->startSlot_ = -1;
    std::stable_sort(startBatch_.begin(), startBatch_.end(), runsBefore);
    ++iterating_;
    for (std::size_t i = 0; i < startBatch_.size(); ++i) {
      Component* c = startBatch_[i];
      if (!c || c->isDestroyed())
        continue;
      // Cleared even if the component is not live, so that setLive queues it again when it is next
      // enabled.
      c->pendingStart_ = false;
      if (!c->live_ || c->started_)
        continue;
      // Set before the call, so a component that toggles itself within start is not queued a
      // second time.
      c->started_ = true;
      c->start();
    }
    --iterating_;
    startBatch_.clear();
  }
}

void Run::dispatch(Phase phase) {
  // Merging moves entries, so it is done only when no loop is indexing the lists.
  if (iterating_ == 0)
    mergeLists();
  auto& list = lists_[phase];
  ++iterating_;
  // A component destroyed during the loop turns its entry null; one added
  // waits in the pending list, so the indices here never shift.
  std::size_t n = list.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    // Requiring started_ means no update comes before start. A component enabled during the update
    // phase waits until the next frame's runStarts.
    if (!c || !c->live_ || !c->started_)
      continue;
    switch (phase) {
      case kFixedPhase:
        c->fixedUpdate();
        break;
      case kUpdatePhase:
        c->update();
        break;
      case kLatePhase:
        c->lateUpdate();
        break;
      default:
        break;
    }
  }
  --iterating_;
}

void Run::startSequence(Component& owner, Sequence sequence) {
  // The run now owns the coroutine frame, so each early return below has to destroy it.
  Sequence::Handle h = sequence.release();
  if (!h)
    return;
  // Another run would never resume it, and its waits would be timed on this one's clock.
  bool ours = owner.owner_ && owner.owner_->run() == this;
  QV_INVARIANT(ours, "a sequence is started by its owner's run");
  if (!ours) {
    h.destroy();
    return;
  }
  if (owner.isDestroyed() || !owner.owner_->activeInHierarchy_) {
    // As the engines do: an inactive object cannot run a sequence.
    h.destroy();
    return;
  }
  // Needed before the first resume, because the awaiters reach the run through the promise.
  h.promise().run = this;
  sequences_.push_back({h, RefBase(&owner), owner.sequenceEpoch_, false});
  std::size_t index = sequences_.size() - 1;
  h.resume();
  // Addressed by index, since the body may start other sequences and make the vector reallocate.
  if (h.done())
    sequences_[index].cancelled = true;
}

void Run::stopSequences(Component& owner) {
  // Slots hold the epoch they were started under, so after a bump from 3 to 4 those with 3 count
  // as ended, while sequences started later are unaffected.
  ++owner.sequenceEpoch_;
}

Component* Run::ownerOf(const SequenceSlot& slot) {
  auto* owner = static_cast<Component*>(slot.owner.raw());
  if (slot.cancelled || !owner || owner->isDestroyed() || owner->sequenceEpoch_ != slot.epoch)
    return nullptr;
  return owner;
}

void Run::scheduleWake(Sequence::Handle h, double seconds) {
  h.promise().nextFrameOnly = false;
  // Measured in game time, so a wait does not advance while timeScale is zero.
  h.promise().wakeAt = time_.time + seconds;
  h.promise().suspendedFrame = time_.frameCount;
}

void Run::scheduleNextFrame(Sequence::Handle h) {
  h.promise().nextFrameOnly = true;
  h.promise().suspendedFrame = time_.frameCount;
}

void Run::resumeSequences() {
  // Holds off sweeps and freeGraveyard, so a sequence that destroys its own owner does not lose
  // its frame while running.
  resumingSequences_ = true;
  std::size_t n = sequences_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (sequences_[i].cancelled)
      continue;
    Component* owner = ownerOf(sequences_[i]);
    if (!owner || !owner->owner_->activeInHierarchy_) {
      sequences_[i].cancelled = true;
      continue;
    }
    // By value: a resumed sequence may start others and move the list.
    Sequence::Handle handle = sequences_[i].handle;
    auto& p = handle.promise();
    // The frame test makes each wait last at least one frame: a wait of zero seconds begun in
    // frame 10 resumes in frame 11 at the earliest.
    bool due = p.suspendedFrame < time_.frameCount && (p.nextFrameOnly || time_.time >= p.wakeAt);
    if (!due)
      continue;
    handle.resume();
    if (handle.done())
      sequences_[i].cancelled = true;
  }
  // Lowered before the sweep, which returns at once while the flag is set.
  resumingSequences_ = false;
  sweepSequences();
}

void Run::sweepSequences() {
  if (resumingSequences_)
    return;
  auto keep = std::remove_if(sequences_.begin(), sequences_.end(), [](SequenceSlot& s) {
    if (ownerOf(s))
      return false;
    s.handle.destroy();
    return true;
  });
  sequences_.erase(keep, sequences_.end());
}

void Run::endOfFrame() {
  for (std::size_t i = 0; i < delayedDestroys_.size();) {
    // The target was already destroyed by other means, so the entry is dropped. After an erase the
    // index stays, as the next entry has moved into its place.
    if (!delayedDestroys_[i].target) {
      delayedDestroys_.erase(delayedDestroys_.begin() + i);
    } else if (time_.time >= delayedDestroys_[i].at) {
      destroyQueue_.push_back(delayedDestroys_[i].target);
      delayedDestroys_.erase(delayedDestroys_.begin() + i);
    } else {
      ++i;
    }
  }
  // The size is read afresh each time, so objects queued by onDestroy callbacks go in this same
  // frame.
  for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
    if (Object* o = destroyQueue_[i].raw())
      destroyImmediate(*o);
  }
  destroyQueue_.clear();
  freeGraveyard();
  for (auto& s : systems_)
    s->endFrame(*this);
  // Run again for anything the systems destroyed in endFrame.
  freeGraveyard();
}

}  // namespace qv
