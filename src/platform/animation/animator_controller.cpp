/*
 * Turns JSON text into an animator's parameters, states and transitions, and samples keyframed
 * tracks at a given time. Content loads come in through readContent, controllers made in code
 * through ensureLoaded, and both end in parse, which hands the JSON tree to a ControllerParser
 * that writes straight into the controller's private lists. Names are resolved to list indices
 * while parsing, so parameters and states have to be read before whatever refers to them. The
 * outcome is all or nothing: a single fault empties the controller, yet it still counts as ready,
 * so a bad definition is not parsed again by ensureLoaded.
 */
#include "platform/animation/animator_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/animation_system.h"
#include "platform/core/content_files.h"
#include "platform/core/json_value.h"
#include "platform/core/run.h"

namespace qv {

namespace {
// Checked as a float: 1e300 is a finite double and an infinite float.
bool finiteFloat(const JsonValue& v, float& out) {
  // `out` is written even when the check fails, so a caller that goes on with the value has to put
  // its own fallback back.
  out = float(v.number);
  return v.isNumber() && std::isfinite(out);
}
}  // namespace

QV_DEFINE_TYPE(AnimatorController, "AnimatorController", Asset)

void AnimatorController::reflect(TypeBuilder<AnimatorController>& type) {
  // Only the definition text is reflected; the parameter, state and transition lists are derived
  // from it by parsing.
  type.field("definition", &AnimatorController::definition);
}

// Times outside the keys hold the first or last value. In between, the two neighbouring keys are
// blended: with keys 0 at time 0 and 90 at time 1.5, time 0.5 gives f = 1/3 and so 30.
Vec3 AnimationTrack::sample(float time) const {
  if (keys.empty())
    return {};
  if (time <= keys.front().time)
    return keys.front().value;
  if (time >= keys.back().time)
    return keys.back().value;
  // Finds the first key strictly later than `time`. The two early returns above ensure that it
  // exists and has a key before it, so both `next` and `next - 1` can be read.
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const AnimationKey& k) { return t < k.time; });
  const AnimationKey& b = *next;
  const AnimationKey& a = *(next - 1);
  // A flag has no in-between, so the earlier key holds until the next one's time is reached; at
  // exactly that time upper_bound has already moved on to the new key.
  if (property == Property::Active)
    return a.value;
  float f = (time - a.time) / (b.time - a.time);
  return a.value + (b.value - a.value) * f;
}

// Reads the JSON form into a controller, collecting every fault it meets
// with its line and the element it is in.
struct ControllerParser {
  AnimatorController& c;
  const std::string& file;
  ContentErrors& errors;
  bool ok = true;

  // Records a fault and lets parsing continue, so one pass can report several. The caller supplies
  // a usable fallback, and parse later sees the fault by the grown error list.
  void fail(const JsonValue& v, const std::string& at, const std::string& what) {
    errors.push_back({file, c.name, at, v.line, what});
    ok = false;
  }

  bool readBool(const JsonValue& o, const char* key, bool fallback, const std::string& at) {
    const JsonValue* v = o.get(key);
    if (!v)
      return fallback;
    // A missing key quietly takes the fallback, while a key of the wrong type is a fault.
    if (!v->isBool()) {
      fail(*v, at, std::string("'") + key + "' must be true or false");
      return fallback;
    }
    return v->boolean;
  }

  std::string readString(const JsonValue& o, const char* key, const std::string& at) {
    const JsonValue* v = o.get(key);
    if (!v)
      return {};
    if (!v->isString()) {
      fail(*v, at, std::string("'") + key + "' must be a string");
      return {};
    }
    return v->string;
  }

  std::string readName(const JsonValue& o, const char* key, const std::string& at) {
    const JsonValue* v = o.get(key);
    if (!v || !v->isString() || v->string.empty()) {
      // A missing key has no line of its own, so the fault points at the object that should have
      // held it.
      fail(v ? *v : o, at, std::string("needs a non-empty string '") + key + "'");
      return {};
    }
    return v->string;
  }

  void parameters(const JsonValue& list) {
    for (std::size_t i = 0; i < list.items.size(); ++i) {
      std::string at = "parameters[" + std::to_string(i) + "]";
      const JsonValue& p = list.items[i];
      if (!p.isObject()) {
        fail(p, at, "must be an object");
        continue;
      }
      AnimatorParameter param;
      param.name = readName(p, "name", at);
      // An absent type reads as an empty string and leaves the kind at Bool; a type that is not a
      // string has been reported by readString and is not reported again below.
      std::string kind = readString(p, "type", at);
      if (kind == "trigger")
        param.kind = AnimatorParameter::Kind::Trigger;
      else if (!kind.empty() && kind != "bool")
        fail(p, at, "type '" + kind + "' is neither \"bool\" nor \"trigger\"");
      param.defaultValue = readBool(p, "default", false, at);
      param.field = readString(p, "field", at);
      // Needs text on both sides of a dot, on a bool parameter: "怪.追逐" passes, while "追逐", ".追逐"
      // and "怪." are faults.
      if (!param.field.empty() &&
          (param.kind != AnimatorParameter::Kind::Bool || param.field.find('.') == 0 ||
           param.field.find('.') == std::string::npos || param.field.back() == '.'))
        fail(p, at, "'field' must name a bool as \"Type.field\"");
      // Looked up before the push, otherwise the parameter would find itself. An empty name was
      // already reported by readName.
      if (!param.name.empty() && c.parameterIndex(param.name) >= 0)
        fail(p, at, "parameter '" + param.name + "' is defined twice");
      // Added even when faulty, so that conditions naming it do not raise a further "no parameter
      // named" fault.
      c.parameters_.push_back(std::move(param));
    }
  }

  static bool readVec3(const JsonValue& v, Vec3& out) {
    return v.isArray() && v.items.size() == 3 && finiteFloat(v.items[0], out.x) &&
           finiteFloat(v.items[1], out.y) && finiteFloat(v.items[2], out.z);
  }

  void keys(const JsonValue* list, const JsonValue& track_, AnimationTrack& track,
            const std::string& at) {
    if (!list || !list->isArray() || list->items.empty()) {
      fail(list ? *list : track_, at, "needs a non-empty list 'keys'");
      return;
    }
    for (std::size_t i = 0; i < list->items.size(); ++i) {
      std::string keyAt = at + ".keys[" + std::to_string(i) + "]";
      const JsonValue& k = list->items[i];
      AnimationKey key;
      if (!k.isArray() || k.items.size() != 2 || !finiteFloat(k.items[0], key.time)) {
        fail(k, keyAt, "a key is [time, value]");
        continue;
      }
      const JsonValue& value = k.items[1];
      bool valueOk;
      // The track's property decides how a value is read, so it has to be set before this runs. A
      // flag is stored in x as 1 or 0.
      if (track.property == AnimationTrack::Property::Active) {
        valueOk = value.isBool();
        key.value.x = valueOk && value.boolean ? 1.0f : 0.0f;
      } else {
        valueOk = readVec3(value, key.value);
      }
      if (!valueOk)
        fail(k, keyAt,
             track.property == AnimationTrack::Property::Active
                 ? "an active key's value is true or false"
                 : "the value is [x, y, z]");
      // Strictly rising times keep the divisor in AnimationTrack::sample above zero and the keys
      // sorted for its binary search; two keys at the same time are therefore refused.
      if (!(key.time >= 0))
        fail(k, keyAt, "time must be 0 or more");
      else if (!track.keys.empty() && key.time <= track.keys.back().time)
        fail(k, keyAt, "key times must rise");
      track.keys.push_back(key);
    }
  }

  void track(const JsonValue& t, AnimatorState& state, const std::string& at) {
    if (!t.isObject()) {
      fail(t, at, "must be an object");
      return;
    }
    AnimationTrack track;
    const JsonValue* path = t.get("path");
    if (path && !path->isString())
      fail(*path, at, "'path' must be a string");
    else if (path)
      track.path = path->string;
    std::string property = readString(t, "property", at);
    if (property == "position")
      track.property = AnimationTrack::Property::Position;
    else if (property == "rotation")
      track.property = AnimationTrack::Property::Rotation;
    else if (property == "active")
      track.property = AnimationTrack::Property::Active;
    else
      fail(t, at, "property '" + property + "' is not \"position\", \"rotation\" or \"active\"");
    keys(t.get("keys"), t, track, at);
    // The state lasts as long as its longest track: one ending at 1.5 and another at 1 give a
    // length of 1.5. Keys rise, so the last one is the latest.
    if (!track.keys.empty())
      state.length = std::max(state.length, track.keys.back().time);
    state.tracks.push_back(std::move(track));
  }

  void states(const JsonValue* list, const JsonValue& doc) {
    // At least one state is required, which makes index 0 a valid default when the document names
    // none.
    if (!list || !list->isArray() || list->items.empty()) {
      fail(list ? *list : doc, "states", "needs at least one state");
      return;
    }
    for (std::size_t i = 0; i < list->items.size(); ++i) {
      std::string at = "states[" + std::to_string(i) + "]";
      const JsonValue& s = list->items[i];
      if (!s.isObject()) {
        fail(s, at, "must be an object");
        continue;
      }
      AnimatorState state;
      state.name = readName(s, "name", at);
      if (!state.name.empty() && c.stateIndex(state.name) >= 0)
        fail(s, at, "state '" + state.name + "' is defined twice");
      state.loop = readBool(s, "loop", false, at);
      state.clip = readString(s, "clip", at);
      // Falls back to the state's own loop flag, so `loop` must be read first.
      state.clipLoop = readBool(s, "clipLoop", state.loop, at);
      if (const JsonValue* f = s.get("fade")) {
        // A negative fade is refused even though -1 is the stored default; leaving the key out is
        // how content asks for the renderer's own crossfade.
        if (!finiteFloat(*f, state.fade) || state.fade < 0) {
          fail(*f, at, "'fade' must be a number of seconds, 0 or more");
          state.fade = -1;
        }
      }
      if (const JsonValue* v = s.get("speed")) {
        if (!finiteFloat(*v, state.speed) || !(state.speed > 0)) {
          fail(*v, at, "'speed' must be a number above 0");
          state.speed = 1;
        }
      }
      if (const JsonValue* tracks = s.get("tracks")) {
        if (!tracks->isArray())
          fail(*tracks, at, "'tracks' must be a list");
        else
          for (std::size_t t = 0; t < tracks->items.size(); ++t)
            track(tracks->items[t], state, at + ".tracks[" + std::to_string(t) + "]");
      }
      // Taken before the count grows, so each state's tracks occupy their own run of the flat
      // list: states with 0, 2 and 3 tracks start at 0, 0 and 2, and the total is 5.
      state.firstBinding = c.trackCount_;
      c.trackCount_ += state.tracks.size();
      c.states_.push_back(std::move(state));
    }
  }

  // Gives -1 only for "*" where that is allowed. An unknown or missing name is a fault and gives
  // 0, so it cannot be mistaken for "any state".
  int stateNamed(const JsonValue* v, const JsonValue& owner, const std::string& at, const char* key,
                 bool allowAny) {
    if (!v || !v->isString()) {
      fail(v ? *v : owner, at, std::string("needs a state name '") + key + "'");
      return 0;
    }
    const std::string& name = v->string;
    if (allowAny && name == "*")
      return -1;
    int s = c.stateIndex(name);
    if (s < 0)
      fail(*v, at, "no state named '" + name + "'");
    return std::max(s, 0);
  }

  void condition(const JsonValue& w, AnimatorTransition& tr, const std::string& at) {
    // The presence of a "trigger" key decides the form, so an object holding both keys is read as
    // a trigger condition.
    bool isTrigger = w.isObject() && w.get("trigger");
    const char* key = isTrigger ? "trigger" : "bool";
    const JsonValue* named = w.isObject() ? w.get(key) : nullptr;
    if (!named || !named->isString()) {
      fail(w, at, "a condition is {\"bool\": NAME, \"equals\": true|false} or {\"trigger\": NAME}");
      return;
    }
    const std::string& name = named->string;
    int p = c.parameterIndex(name);
    if (p < 0) {
      fail(*named, at, "no parameter named '" + name + "'");
      return;
    }
    auto kind = isTrigger ? AnimatorParameter::Kind::Trigger : AnimatorParameter::Kind::Bool;
    // The kind must match as well as the name: a trigger cannot be tested with "bool", nor a bool
    // with "trigger".
    if (c.parameters_[std::size_t(p)].kind != kind) {
      fail(*named, at, "parameter '" + name + "' is not a " + key);
      return;
    }
    // For a trigger the `||` stops before "equals" is read, and the stored value is true. A bool
    // condition without "equals" also expects true.
    tr.conditions.push_back({p, isTrigger || readBool(w, "equals", true, at)});
  }

  void transitions(const JsonValue& list) {
    if (!list.isArray()) {
      fail(list, "transitions", "must be a list");
      return;
    }
    for (std::size_t i = 0; i < list.items.size(); ++i) {
      std::string at = "transitions[" + std::to_string(i) + "]";
      const JsonValue& t = list.items[i];
      if (!t.isObject()) {
        fail(t, at, "must be an object");
        continue;
      }
      AnimatorTransition tr;
      tr.from = stateNamed(t.get("from"), t, at, "from", true);
      tr.to = stateNamed(t.get("to"), t, at, "to", false);
      const JsonValue* when = t.get("when");
      if (when) {
        if (!when->isArray())
          fail(*when, at, "'when' must be a list of conditions");
        else
          for (std::size_t w = 0; w < when->items.size(); ++w)
            condition(when->items[w], tr, at + ".when[" + std::to_string(w) + "]");
      }
      if (const JsonValue* exit = t.get("exitTime")) {
        float time = 0;
        if (!finiteFloat(*exit, time) || !(time >= 0)) {
          fail(*exit, at, "'exitTime' must be a number of 0 or more");
        } else {
          tr.hasExitTime = true;
          tr.exitTime = time;
        }
      }
      // With neither, the transition would fire every frame.
      bool hadConditions = when && when->isArray() && !when->items.empty();
      // Counts the conditions as written, not those accepted, so a transition whose conditions
      // were all rejected is not also reported as having none.
      if (!hadConditions && !tr.hasExitTime)
        fail(t, at, "needs a condition or an exit time");
      c.transitions_.push_back(std::move(tr));
    }
  }

  // The order matters: conditions look up parameters, and the default and the transitions look up
  // states, by searching the lists filled so far.
  void document(const JsonValue& doc) {
    if (!doc.isObject()) {
      fail(doc, "top level", "must be an object");
      return;
    }
    if (const JsonValue* p = doc.get("parameters")) {
      if (p->isArray())
        parameters(*p);
      else
        fail(*p, "parameters", "must be a list");
    }
    states(doc.get("states"), doc);
    if (const JsonValue* d = doc.get("default"))
      c.defaultState_ = stateNamed(d, doc, "default", "default", false);
    if (const JsonValue* t = doc.get("transitions"))
      transitions(*t);
  }
};

// Leaves ready_ alone, so clearing after a fault does not make ensureLoaded try again.
void AnimatorController::clear() {
  parameters_.clear();
  states_.clear();
  transitions_.clear();
  defaultState_ = 0;
  trackCount_ = 0;
}

bool AnimatorController::parse(std::string_view text, const std::string& file,
                               ContentErrors& errors) {
  clear();
  ready_ = true;
  // The list may already hold faults from other content, so success means that it did not grow: 3
  // before and 3 after is a success, 3 before and 5 after is not.
  std::size_t before = errors.size();
  JsonValue doc;
  ControllerParser parser{*this, file, errors};
  JsonParseError error;
  if (!parseJson(text, doc, error))
    errors.push_back({file, name, "", error.line, "not valid JSON: " + error.message});
  else
    parser.document(doc);
  bool ok = errors.size() == before;
  // Drops whatever was read before or after the fault, so no half-built state machine is left to
  // run.
  if (!ok)
    clear();
  return ok;
}

bool AnimatorController::parse(std::string_view text, std::string_view where, Log& log) {
  ContentErrors errors;
  bool ok = parse(text, std::string(where), errors);
  for (const ContentError& e : errors)
    log.error("animator controller '" + name + "': " + e.text());
  return ok;
}

// Inline means the first character after blanks is '{'; anything else, an empty definition
// included, is taken as a file name.
bool AnimatorController::inlineDefinition() const {
  std::size_t first = definition.find_first_not_of(" \t\r\n");
  return first != std::string::npos && definition[first] == '{';
}

void AnimatorController::readContent(const AssetSource& source, ContentErrors& errors) {
  if (inlineDefinition()) {
    parse(definition, source.file, errors);
    return;
  }
  const std::string file = "animators/" + definition;
  std::string text, why;
  if (!readContentFile(source.contentDir, file, text, &why)) {
    // An unreadable file also leaves the controller empty and ready. The fault is placed on the
    // `definition` field of the asset that names the file, whereas faults inside the file carry
    // the file's own path and lines.
    clear();
    ready_ = true;
    errors.push_back({source.file, name, "definition", source.line,
                      "cannot read content file '" + file + "' (" + why + ")"});
    return;
  }
  parse(text, file, errors);
}

void AnimatorController::ensureLoaded(Run& run) {
  if (ready_)
    return;
  if (inlineDefinition()) {
    parse(definition, "inline definition", run.log());
    return;
  }
  // Set before reading, so a missing system or file is tried once and not on every call.
  ready_ = true;
  auto* system = run.system<AnimationSystem>();
  std::string text;
  if (!system) {
    run.log().errorOnce(
        "controller:" + name,
        "animator controller '" + name + "': no animation system to read '" + definition + "'");
    return;
  }
  std::string why;
  if (!system->readDefinition(definition, text, why)) {
    run.log().errorOnce("controller:" + name, "animator controller '" + name +
                                                  "': cannot read content file 'animators/" +
                                                  definition + "' (" + why + ")");
    return;
  }
  parse(text, "animators/" + definition, run.log());
}

// Gives the index of the first match or -1. The parser also calls it on a partly filled list to
// detect duplicates.
int AnimatorController::parameterIndex(std::string_view n) const {
  for (std::size_t i = 0; i < parameters_.size(); ++i) {
    if (parameters_[i].name == n)
      return int(i);
  }
  return -1;
}

int AnimatorController::stateIndex(std::string_view n) const {
  for (std::size_t i = 0; i < states_.size(); ++i) {
    if (states_[i].name == n)
      return int(i);
  }
  return -1;
}

}  // namespace qv
