#pragma once
// An animator's state machine: bool and trigger parameters, named states
// whose keyframed tracks move, turn and show or hide objects below the
// animator's object, and transitions between states on parameter conditions.
//
// Content defines it in JSON, either inline in `definition` or, when that is
// a file name, in that file under content/animators/:
//
//   {"parameters": [{"name": "kk", "type": "bool", "default": false},
//                   {"name": "qq", "type": "trigger"}],
//    "default": "Idle",
//    "states": [{"name": "Idle"},
//               {"name": "Open", "loop": false, "tracks": [
//                  {"path": "门", "property": "rotation",
//                   "keys": [[0, [0, 0, 0]], [1.5, [0, 90, 0]]]},
//                  {"path": "灯", "property": "active", "keys": [[0, false], [1, true]]}]}],
//    "transitions": [{"from": "Idle", "to": "Open", "when": [{"trigger": "qq"}]},
//                    {"from": "Open", "to": "Idle", "when": [{"bool": "kk", "equals": false}],
//                     "exitTime": 1}]}
//
// A state may also play a clip of the skinned model on the object:
//   {"name": "追", "loop": true, "clip": "run", "fade": 0.2}
// and a bool parameter may follow a component's bool field instead of being
// set from code: {"name": "追逐", "type": "bool", "field": "怪.追逐"}.
// The clip loops as the state does, unless "clipLoop" says otherwise (a walk
// that repeats through a one-off approach); "speed" scales its playback, so
// a gait's feet keep pace with the ground its object is moved over.
//
// Positions and rotations (Euler degrees) are local and interpolate linearly;
// the active flag steps. "from": "*" is any state. `exitTime` is a fraction
// of the state's length the state must have played first; a transition with
// no condition needs one.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/math.h"

namespace qv {

class Log;
class Run;

struct AnimatorParameter {
  enum class Kind { Bool, Trigger };
  std::string name;
  Kind kind = Kind::Bool;
  bool defaultValue = false;
  // "Type.field": a bool field of the first such component on the animator's
  // object or above it, read into the parameter every update.
  std::string field;
};

struct AnimationKey {
  float time = 0;
  Vec3 value;  // the active flag is value.x != 0
};

struct AnimationTrack {
  enum class Property { Position, Rotation, Active };
  std::string path;  // below the animator's object; "" is the object itself
  Property property = Property::Position;
  std::vector<AnimationKey> keys;  // ascending times, at least one

  Vec3 sample(float time) const;
};

struct AnimatorState {
  std::string name;
  bool loop = false;
  float length = 0;  // seconds: the last key of its tracks
  std::vector<AnimationTrack> tracks;
  // The skinned model's clip the state plays ("" none), fading in over
  // `fade` seconds (-1: the renderer's own crossfade).
  std::string clip;
  bool clipLoop = false;
  float fade = -1;
  float speed = 1;               // the clip's playback rate
  std::size_t firstBinding = 0;  // where its tracks start in the controller's flat track list
};

struct AnimatorCondition {
  int parameter = 0;
  bool equals = true;  // bools only; a trigger's condition is that it is set
};

struct AnimatorTransition {
  int from = -1;  // -1: any state
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 0;
};

class AnimatorController : public Asset {
  QV_TYPE(AnimatorController)
 public:
  // Inline JSON, or a file name under content/animators/.
  std::string definition;

  // Fills the controller from JSON. On any fault the controller is left
  // empty and every fault is recorded with `file`, its line and the element
  // it is in (as the field).
  bool parse(std::string_view json, const std::string& file, ContentErrors& errors);
  // The same, each fault logged.
  bool parse(std::string_view json, std::string_view where, Log& log);
  // Content loads read the definition here, so its faults are load errors.
  void readContent(const AssetSource& source, ContentErrors& errors) override;
  // A controller made in code parses `definition` the first time it is needed.
  void ensureLoaded(Run& run);
  bool ready() const { return ready_; }
  bool empty() const { return states_.empty(); }

  int parameterIndex(std::string_view name) const;
  int stateIndex(std::string_view name) const;
  int defaultState() const { return defaultState_; }
  const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
  const std::vector<AnimatorState>& states() const { return states_; }
  const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
  std::size_t trackCount() const { return trackCount_; }

 private:
  friend struct ControllerParser;
  void clear();
  bool inlineDefinition() const;

  std::vector<AnimatorParameter> parameters_;
  std::vector<AnimatorState> states_;
  std::vector<AnimatorTransition> transitions_;
  int defaultState_ = 0;
  std::size_t trackCount_ = 0;
  bool ready_ = false;
};

}  // namespace qv
