/*
 * Plays a controller's states on a tree of objects. Binding resolves the controller's track paths
 * and field-driven parameters to objects once, and the frame update then works on those results:
 * it advances time, copies the fields in, poses, and poses again if a transition was taken. Calls
 * that need a bound controller go through ready(), which binds anew when the controller was
 * swapped. Parameter values, track targets and the state index all belong to the bound controller
 * and mean nothing for another.
 */
#include "platform/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/run.h"

namespace qv {

QV_DEFINE_TYPE(Animator, "Animator", Component)

void Animator::reflect(TypeBuilder<Animator>& type) {
  type.field("controller", &Animator::controller);
  // Poses go in after every game update of the frame and before late
  // updates, so a trigger set this frame is seen this frame and a camera's
  // late update has the last word.
  type.executionOrder(10000);
}

// Only the controller is copied. Targets and field pointers lead to the other animator's objects,
// so the copy starts unbound and resolves its own.
Animator::Animator(const Animator& other) : Component(other), controller(other.controller) {}

void Animator::reportOnce(const std::string& key, const std::string& what) {
  Run* run = runIfAttached();
  if (!run)
    return;
  std::string path = gameObject().path();
  run->log().errorOnce("animator:" + path + ":" + key, "animator on '" + path + "': " + what);
}

bool Animator::ready() {
  AnimatorController* c = controller.get();
  if (!c) {
    // Forgetting the binding makes the same controller, if set again later, bind afresh.
    bound_ = nullptr;
    return false;
  }
  if (c != bound_)
    bind();
  return !c->empty();
}

void Animator::bind() {
  AnimatorController& c = *controller;
  bound_ = &c;
  // Must come before the sizes below are taken: parameters, states and tracks are read from the
  // loaded controller.
  if (Run* run = runIfAttached())
    c.ensureLoaded(*run);
  values_.assign(c.parameters().size(), 0);
  for (std::size_t i = 0; i < values_.size(); ++i)
    values_[i] = c.parameters()[i].defaultValue;
  targets_.assign(c.trackCount(), {});
  for (const AnimatorState& s : c.states()) {
    for (std::size_t t = 0; t < s.tracks.size(); ++t) {
      const std::string& path = s.tracks[t].path;
      Transform* target = transform().find(path);
      if (!target)
        reportOnce("path:" + path, "controller '" + c.name + "', state '" + s.name +
                                       "': no object '" + path + "' below the animator");
      // One flat list serves all states: where firstBinding is 3, track 1 sits in slot 4. A path
      // not found leaves a null here, which pose() skips while the other tracks play on.
      targets_[s.firstBinding + t] = Ref<Transform>(target);
    }
  }
  bindFields();
  state_ = c.empty() ? -1 : c.defaultState();
  time_ = 0;
  settled_ = false;
}

void Animator::bindFields() {
  fieldSources_.clear();
  Run* run = runIfAttached();
  const auto& params = bound_->parameters();
  for (std::size_t p = 0; p < params.size(); ++p) {
    const std::string& source = params[p].field;
    if (source.empty() || !run)
      continue;
    // Splits "Type.field" at the first dot. With no dot, npos + 1 wraps to 0 and both halves are
    // the whole string.
    std::size_t dot = source.find('.');
    std::string typeName = source.substr(0, dot), fieldName = source.substr(dot + 1);
    const TypeInfo* type = run->registry().find(typeName);
    const FieldInfo* field = type ? type->field(fieldName) : nullptr;
    if (!field || field->kind != FieldKind::Bool) {
      reportOnce("field:" + source, "controller '" + bound_->name + "', parameter '" +
                                        params[p].name + "': no bool field '" + source + "'");
      continue;
    }
    Component* found = nullptr;
    // Searches from the animator's own object upward, so the nearest match wins.
    for (Transform* t = &transform(); t && !found; t = t->parent()) {
      for (const auto& c : t->gameObject().components()) {
        if (c->type().isA(*type)) {
          found = c.get();
          break;
        }
      }
    }
    if (!found) {
      reportOnce("field:" + source, "controller '" + bound_->name + "', parameter '" +
                                        params[p].name + "': no " + typeName +
                                        " on the animator's object or above it");
      continue;
    }
    fieldSources_.push_back(
        {int(p), Ref<Component>(found), static_cast<const bool*>(field->address(*found))});
  }
}

void Animator::readFields() {
  for (const FieldSource& f : fieldSources_) {
    // The raw bool pointer points into the component, so the reference is tested before it is
    // read; once the component is gone, the parameter keeps its last value.
    if (f.component)
      values_[std::size_t(f.parameter)] = *f.value;
  }
}

void Animator::setClipLength(const AnimatorController& forController, int state, float seconds) {
  // Lengths are indexed by state, so those of another controller are dropped before the new one is
  // stored.
  if (lengthsFor_ != &forController) {
    lengthsFor_ = &forController;
    clipLengths_.clear();
  }
  if (state < 0)
    return;
  // States skipped by the growth get 0, which leaves their own length in force in stateLength().
  if (std::size_t(state) >= clipLengths_.size())
    clipLengths_.resize(std::size_t(state) + 1, 0);
  clipLengths_[std::size_t(state)] = seconds;
}

float Animator::stateLength(int state) const {
  float own = bound_->states()[std::size_t(state)].length;
  bool known = lengthsFor_ == bound_ && std::size_t(state) < clipLengths_.size();
  return known ? std::max(own, clipLengths_[std::size_t(state)]) : own;
}

int Animator::parameter(std::string_view name, AnimatorParameter::Kind kind) {
  // Comes first because it may bind, which resets the values and decides which parameter list the
  // index refers to.
  if (!ready())
    return -1;
  int p = bound_->parameterIndex(name);
  const char* kindName = kind == AnimatorParameter::Kind::Bool ? "bool" : "trigger";
  if (p < 0) {
    reportOnce(std::string("param:") + std::string(name),
               "controller '" + bound_->name + "' has no parameter '" + std::string(name) + "'");
  } else if (bound_->parameters()[std::size_t(p)].kind != kind) {
    reportOnce(std::string("kind:") + std::string(name),
               "parameter '" + std::string(name) + "' is not a " + kindName);
    p = -1;
  }
  return p;
}

void Animator::setBool(std::string_view name, bool value) {
  int p = parameter(name, AnimatorParameter::Kind::Bool);
  // A parameter that follows a field is overwritten by readFields() at the next update.
  if (p >= 0)
    values_[std::size_t(p)] = value;
}

bool Animator::getBool(std::string_view name) {
  int p = parameter(name, AnimatorParameter::Kind::Bool);
  return p >= 0 && values_[std::size_t(p)];
}

void Animator::setTrigger(std::string_view name) {
  int p = parameter(name, AnimatorParameter::Kind::Trigger);
  if (p >= 0)
    values_[std::size_t(p)] = 1;
}

void Animator::resetTrigger(std::string_view name) {
  int p = parameter(name, AnimatorParameter::Kind::Trigger);
  if (p >= 0)
    values_[std::size_t(p)] = 0;
}

void Animator::play(std::string_view name) {
  if (!ready()) {
    reportOnce("play", "play('" + std::string(name) + "') with no controller to run");
    return;
  }
  int s = bound_->stateIndex(name);
  if (s < 0) {
    reportOnce("state:" + std::string(name),
               "controller '" + bound_->name + "' has no state '" + std::string(name) + "'");
    return;
  }
  if (isActiveAndEnabled())
    enter(s);
  else
    pendingState_ = s;
}

const AnimatorState* Animator::current() const {
  // Unlike ready(), this never binds: after a swap the queries see no state until something else
  // binds the new controller.
  if (!bound_ || state_ < 0 || bound_ != controller.get())
    return nullptr;
  return &bound_->states()[std::size_t(state_)];
}

const std::string& Animator::currentState() const {
  static const std::string none;
  const AnimatorState* s = current();
  return s ? s->name : none;
}

float Animator::normalizedTime() const {
  const AnimatorState* s = current();
  if (!s)
    return 0;
  float length = stateLength(state_);
  // Not capped at 1: 3 seconds into a state of length 2 gives 1.5, so a looping state counts its
  // rounds.
  return length > 0 ? time_ / length : 1.0f;
}

void Animator::onEnable() {
  if (!controller)
    return;
  int pending = pendingState_;
  pendingState_ = -1;
  // Binding puts the default state in place, so a state asked for while switched off is entered
  // only afterwards.
  bind();
  if (bound_->empty())
    return;
  if (pending >= 0)
    enter(pending);
  // Poses at once, so the first pose does not wait for the next update.
  pose();
}

void Animator::enter(int state) {
  state_ = state;
  time_ = 0;
  settled_ = false;
}

void Animator::update() {
  if (!ready())
    return;
  time_ += run().time().deltaTime;
  readFields();
  // The state leaving still shows where it got to (a one-shot its last key),
  // then the state entered shows its first pose in the same frame.
  pose();
  if (takeTransition())
    pose();
}

bool Animator::holds(const AnimatorTransition& t) const {
  // An exit time of 0.9 on a state of length 2 lets the transition through from 1.8 seconds on.
  if (t.hasExitTime && normalizedTime() < t.exitTime)
    return false;
  for (const AnimatorCondition& c : t.conditions) {
    bool value = values_[std::size_t(c.parameter)] != 0;
    if (value != c.equals)
      return false;
  }
  return true;
}

bool Animator::takeTransition() {
  const auto& transitions = bound_->transitions();
  // Transitions from any state come first; none re-enters the state it is in.
  for (int pass = 0; pass < 2; ++pass) {
    for (const AnimatorTransition& t : transitions) {
      // Within a pass the list order decides: the first transition that holds is taken.
      bool applies = pass == 0 ? t.from < 0 && t.to != state_ : t.from == state_;
      if (!applies || !holds(t))
        continue;
      for (const AnimatorCondition& c : t.conditions) {
        // Only triggers named by the transition taken are used up; others stay set for a later
        // one. Bools keep their value.
        if (bound_->parameters()[std::size_t(c.parameter)].kind == AnimatorParameter::Kind::Trigger)
          values_[std::size_t(c.parameter)] = 0;
      }
      enter(t.to);
      return true;
    }
  }
  return false;
}

void Animator::pose() {
  if (settled_ || state_ < 0)
    return;
  const AnimatorState& s = bound_->states()[std::size_t(state_)];
  float t = time_;
  // Wraps by the state's own length, not the clip's: length 2 at time 5 samples at 1. A looping
  // state of length 0 falls to the branch below and settles at once.
  if (s.loop && s.length > 0)
    t = std::fmod(time_, s.length);
  else if (time_ >= s.length)
    settled_ = true;
  for (std::size_t i = 0; i < s.tracks.size(); ++i) {
    Transform* target = targets_[s.firstBinding + i].get();
    if (!target)
      continue;
    const AnimationTrack& track = s.tracks[i];
    Vec3 v = track.sample(t);
    switch (track.property) {
      case AnimationTrack::Property::Position:
        target->setLocalPosition(v);
        break;
      case AnimationTrack::Property::Rotation:
        target->setLocalEulerAngles(v);
        break;
      case AnimationTrack::Property::Active:
        if (target->gameObject().activeSelf() != (v.x != 0))
          target->gameObject().setActive(v.x != 0);
        break;
    }
  }
}

}  // namespace qv
