#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animator_controller.h"
#include "platform/core/component.h"

namespace qv {

// Runs an animator controller on its object. Switching the component on
// (or activating its object) starts it afresh: parameters at their
// defaults, the default state at time 0. Each update it advances the
// current state by the scaled frame time, takes at most one transition and
// poses the objects its tracks name.
class Animator : public Component {
  QV_TYPE(Animator)
 public:
  Animator() = default;
  Animator(const Animator& other);

  Ref<AnimatorController> controller;

  void setBool(std::string_view name, bool value);
  bool getBool(std::string_view name);
  // Stays set until a transition that waits for it is taken.
  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);
  // Enters `state` at time 0. On a switched-off animator the state is
  // where it starts when switched on, instead of the default.
  void play(std::string_view state);

  // "" while the animator has no controller to run.
  const std::string& currentState() const;
  bool isInState(std::string_view state) const { return currentState() == state; }
  // Scaled seconds since the current state was entered.
  float stateTime() const { return time_; }
  // Fractions of the current state's length; 1 for a state of no length.
  float normalizedTime() const;
  // The current state's place in its controller, -1 with none.
  int currentStateIndex() const { return current() ? state_ : -1; }
  const AnimatorController* boundController() const { return bound_; }
  // A state that plays a clip lasts at least as long as the clip, for exit
  // times; the skinned renderer that plays it says how long that is, for the
  // controller it read. Kept while the animator is switched off and on.
  void setClipLength(const AnimatorController& forController, int state, float seconds);

  void onEnable() override;
  void update() override;

 private:
  bool ready();
  // Null while no controller is bound or the bound one was swapped out.
  const AnimatorState* current() const;
  void bind();
  int parameter(std::string_view name, AnimatorParameter::Kind kind);
  void enter(int state);
  bool takeTransition();
  bool holds(const AnimatorTransition& t) const;
  void pose();
  void reportOnce(const std::string& key, const std::string& what);
  void bindFields();
  void readFields();
  float stateLength(int state) const;

  const AnimatorController* bound_ = nullptr;
  std::vector<unsigned char> values_;    // one per parameter
  std::vector<Ref<Transform>> targets_;  // one per track of the controller
  std::vector<float> clipLengths_;       // by state, of lengthsFor_
  const AnimatorController* lengthsFor_ = nullptr;
  // Parameters that follow a component's bool field.
  struct FieldSource {
    int parameter;
    Ref<Component> component;
    const bool* value;
  };
  std::vector<FieldSource> fieldSources_;
  int state_ = -1;
  int pendingState_ = -1;
  float time_ = 0;
  bool settled_ = false;  // a finished one-shot state's last pose is in place
};

}  // namespace qv
