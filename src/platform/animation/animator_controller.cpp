#include "platform/animation/animator_controller.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/animation/animation_system.h"
#include "platform/core/run.h"

namespace qv {

QV_DEFINE_TYPE(AnimatorController, "AnimatorController", Asset)

void AnimatorController::reflect(TypeBuilder<AnimatorController>& type) {
  type.field("definition", &AnimatorController::definition);
}

using nlohmann::json;

Vec3 AnimationTrack::sample(float time) const {
  if (keys.empty())
    return {};
  if (time <= keys.front().time)
    return keys.front().value;
  if (time >= keys.back().time)
    return keys.back().value;
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const AnimationKey& k) { return t < k.time; });
  const AnimationKey& b = *next;
  const AnimationKey& a = *(next - 1);
  if (property == Property::Active)
    return a.value;
  float f = (time - a.time) / (b.time - a.time);
  return a.value + (b.value - a.value) * f;
}

// Reads the JSON form into a controller, collecting every fault it meets.
struct ControllerParser {
  AnimatorController& c;
  std::string_view where;
  Log& log;
  bool ok = true;

  void fail(const std::string& at, const std::string& what) {
    log.error("animator controller '" + c.name + "': " + std::string(where) + ": " + at + ": " +
              what);
    ok = false;
  }

  static const json* member(const json& o, const char* key) {
    auto it = o.find(key);
    return it == o.end() ? nullptr : &*it;
  }

  bool readBool(const json& o, const char* key, bool fallback, const std::string& at) {
    const json* v = member(o, key);
    if (!v)
      return fallback;
    if (!v->is_boolean()) {
      fail(at, std::string("'") + key + "' must be true or false");
      return fallback;
    }
    return v->get<bool>();
  }

  std::string readString(const json& o, const char* key, const std::string& at) {
    const json* v = member(o, key);
    if (!v)
      return {};
    if (!v->is_string()) {
      fail(at, std::string("'") + key + "' must be a string");
      return {};
    }
    return v->get<std::string>();
  }

  std::string readName(const json& o, const char* key, const std::string& at) {
    const json* v = member(o, key);
    if (!v || !v->is_string() || v->get_ref<const std::string&>().empty()) {
      fail(at, std::string("needs a non-empty string '") + key + "'");
      return {};
    }
    return v->get<std::string>();
  }

  void parameters(const json& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      std::string at = "parameters[" + std::to_string(i) + "]";
      const json& p = list[i];
      if (!p.is_object()) {
        fail(at, "must be an object");
        continue;
      }
      AnimatorParameter param;
      param.name = readName(p, "name", at);
      std::string kind = readString(p, "type", at);
      if (kind == "trigger")
        param.kind = AnimatorParameter::Kind::Trigger;
      else if (!kind.empty() && kind != "bool")
        fail(at, "type '" + kind + "' is neither \"bool\" nor \"trigger\"");
      param.defaultValue = readBool(p, "default", false, at);
      if (!param.name.empty() && c.parameterIndex(param.name) >= 0)
        fail(at, "parameter '" + param.name + "' is defined twice");
      c.parameters_.push_back(std::move(param));
    }
  }

  bool readVec3(const json& v, Vec3& out) {
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() ||
        !v[2].is_number())
      return false;
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    return true;
  }

  void keys(const json& list, AnimationTrack& track, const std::string& at) {
    if (!list.is_array() || list.empty()) {
      fail(at, "needs a non-empty list 'keys'");
      return;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
      std::string keyAt = at + ".keys[" + std::to_string(i) + "]";
      const json& k = list[i];
      if (!k.is_array() || k.size() != 2 || !k[0].is_number()) {
        fail(keyAt, "a key is [time, value]");
        continue;
      }
      AnimationKey key;
      key.time = k[0].get<float>();
      bool valueOk;
      if (track.property == AnimationTrack::Property::Active) {
        valueOk = k[1].is_boolean();
        key.value.x = valueOk && k[1].get<bool>() ? 1.0f : 0.0f;
      } else {
        valueOk = readVec3(k[1], key.value);
      }
      if (!valueOk)
        fail(keyAt, track.property == AnimationTrack::Property::Active
                        ? "an active key's value is true or false"
                        : "the value is [x, y, z]");
      if (!(key.time >= 0))
        fail(keyAt, "time must be 0 or more");
      else if (!track.keys.empty() && key.time <= track.keys.back().time)
        fail(keyAt, "key times must rise");
      track.keys.push_back(key);
    }
  }

  void track(const json& t, AnimatorState& state, const std::string& at) {
    if (!t.is_object()) {
      fail(at, "must be an object");
      return;
    }
    AnimationTrack track;
    const json* path = member(t, "path");
    if (path && !path->is_string())
      fail(at, "'path' must be a string");
    else if (path)
      track.path = path->get<std::string>();
    std::string property = readString(t, "property", at);
    if (property == "position")
      track.property = AnimationTrack::Property::Position;
    else if (property == "rotation")
      track.property = AnimationTrack::Property::Rotation;
    else if (property == "active")
      track.property = AnimationTrack::Property::Active;
    else
      fail(at, "property '" + property + "' is not \"position\", \"rotation\" or \"active\"");
    const json* k = member(t, "keys");
    keys(k ? *k : json(), track, at);
    if (!track.keys.empty())
      state.length = std::max(state.length, track.keys.back().time);
    state.tracks.push_back(std::move(track));
  }

  void states(const json& list) {
    if (!list.is_array() || list.empty()) {
      fail("states", "needs at least one state");
      return;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
      std::string at = "states[" + std::to_string(i) + "]";
      const json& s = list[i];
      if (!s.is_object()) {
        fail(at, "must be an object");
        continue;
      }
      AnimatorState state;
      state.name = readName(s, "name", at);
      if (!state.name.empty() && c.stateIndex(state.name) >= 0)
        fail(at, "state '" + state.name + "' is defined twice");
      state.loop = readBool(s, "loop", false, at);
      if (const json* tracks = member(s, "tracks")) {
        if (!tracks->is_array())
          fail(at, "'tracks' must be a list");
        else
          for (std::size_t t = 0; t < tracks->size(); ++t)
            track((*tracks)[t], state, at + ".tracks[" + std::to_string(t) + "]");
      }
      state.firstBinding = c.trackCount_;
      c.trackCount_ += state.tracks.size();
      c.states_.push_back(std::move(state));
    }
  }

  int stateNamed(const json* v, const std::string& at, const char* key, bool allowAny) {
    if (!v || !v->is_string()) {
      fail(at, std::string("needs a state name '") + key + "'");
      return 0;
    }
    const std::string& name = v->get_ref<const std::string&>();
    if (allowAny && name == "*")
      return -1;
    int s = c.stateIndex(name);
    if (s < 0)
      fail(at, "no state named '" + name + "'");
    return std::max(s, 0);
  }

  void condition(const json& w, AnimatorTransition& tr, const std::string& at) {
    bool isTrigger = w.is_object() && w.contains("trigger");
    const char* key = isTrigger ? "trigger" : "bool";
    if (!w.is_object() || !w.contains(key) || !w[key].is_string()) {
      fail(at, "a condition is {\"bool\": NAME, \"equals\": true|false} or {\"trigger\": NAME}");
      return;
    }
    const std::string& name = w[key].get_ref<const std::string&>();
    int p = c.parameterIndex(name);
    if (p < 0) {
      fail(at, "no parameter named '" + name + "'");
      return;
    }
    auto kind = isTrigger ? AnimatorParameter::Kind::Trigger : AnimatorParameter::Kind::Bool;
    if (c.parameters_[std::size_t(p)].kind != kind) {
      fail(at, "parameter '" + name + "' is not a " + key);
      return;
    }
    tr.conditions.push_back({p, isTrigger || readBool(w, "equals", true, at)});
  }

  void transitions(const json& list) {
    if (!list.is_array()) {
      fail("transitions", "must be a list");
      return;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
      std::string at = "transitions[" + std::to_string(i) + "]";
      const json& t = list[i];
      if (!t.is_object()) {
        fail(at, "must be an object");
        continue;
      }
      AnimatorTransition tr;
      tr.from = stateNamed(member(t, "from"), at, "from", true);
      tr.to = stateNamed(member(t, "to"), at, "to", false);
      const json* when = member(t, "when");
      if (when) {
        if (!when->is_array())
          fail(at, "'when' must be a list of conditions");
        else
          for (std::size_t w = 0; w < when->size(); ++w)
            condition((*when)[w], tr, at + ".when[" + std::to_string(w) + "]");
      }
      if (const json* exit = member(t, "exitTime")) {
        if (!exit->is_number() || !(exit->get<float>() >= 0)) {
          fail(at, "'exitTime' must be a number of 0 or more");
        } else {
          tr.hasExitTime = true;
          tr.exitTime = exit->get<float>();
        }
      }
      // With neither, the transition would fire every frame.
      bool hadConditions = when && when->is_array() && !when->empty();
      if (!hadConditions && !tr.hasExitTime)
        fail(at, "needs a condition or an exit time");
      c.transitions_.push_back(std::move(tr));
    }
  }

  void document(const json& doc) {
    if (!doc.is_object()) {
      fail("top level", "must be an object");
      return;
    }
    if (const json* p = member(doc, "parameters")) {
      if (p->is_array())
        parameters(*p);
      else
        fail("parameters", "must be a list");
    }
    const json* s = member(doc, "states");
    states(s ? *s : json());
    if (const json* d = member(doc, "default")) {
      int index = stateNamed(d, "default", "default", false);
      c.defaultState_ = index;
    }
    if (const json* t = member(doc, "transitions"))
      transitions(*t);
  }
};

void AnimatorController::clear() {
  parameters_.clear();
  states_.clear();
  transitions_.clear();
  defaultState_ = 0;
  trackCount_ = 0;
}

bool AnimatorController::parse(std::string_view text, std::string_view where, Log& log) {
  clear();
  ready_ = true;
  ControllerParser parser{*this, where, log};
  try {
    parser.document(json::parse(text.begin(), text.end()));
  } catch (const json::parse_error& e) {
    std::size_t line =
        1 + std::count(text.begin(), text.begin() + std::min(e.byte, text.size()), '\n');
    parser.fail("line " + std::to_string(line), "not valid JSON");
  } catch (const json::exception& e) {
    parser.fail("top level", e.what());
  }
  if (!parser.ok)
    clear();
  return parser.ok;
}

void AnimatorController::ensureLoaded(Run& run) {
  if (ready_)
    return;
  std::size_t first = definition.find_first_not_of(" \t\r\n");
  if (first != std::string::npos && definition[first] == '{') {
    parse(definition, "inline definition", run.log());
    return;
  }
  ready_ = true;
  auto* system = run.system<AnimationSystem>();
  std::string text;
  if (!system) {
    run.log().errorOnce(
        "controller:" + name,
        "animator controller '" + name + "': no animation system to read '" + definition + "'");
    return;
  }
  if (!system->readDefinition(definition, text)) {
    run.log().errorOnce("controller:" + name, "animator controller '" + name +
                                                  "': cannot read content file 'animators/" +
                                                  definition + "'");
    return;
  }
  parse(text, "animators/" + definition, run.log());
}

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
