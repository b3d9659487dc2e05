/*
 * Turns watch expressions into `state` trace events. parseWatch splits an expression and checks
 * its type and field against the registry, so mistakes show before sampling. At each sample
 * emitWatch finds the object afresh by path and emits either the whole object, one field, or a
 * "found": false event. Watcher does this for its expressions whenever the schedule is due, and
 * remembers the last sampled frame so that the end of the run does not repeat it.
 */
#include "app/watch.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "platform/core/game_object.h"
#include "platform/scene/field_values.h"
#include "platform/scene/scene_manager.h"

namespace qv {

namespace {

// Succeeds only when the number fills the whole text; an empty text fails because from_chars finds
// no digits.
template <class T>
bool toInt(std::string_view s, T& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

// Null when the run has no SceneManager; emitField passes that on to fieldToJson as it is.
const ProjectSettings* projectOf(Run& run) {
  const SceneManager* scenes = run.system<SceneManager>();
  return scenes ? &scenes->content().project() : nullptr;
}

std::string vec(std::initializer_list<float> components) {
  std::string out;
  appendVec(out, components);
  return out;
}

// Rotations are written as four components in the order x, y, z, w, next to the Euler angles; the
// other vectors have three.
void emitObject(Run& run, const WatchExpression& w, const GameObject& o) {
  const Transform& t = o.transform();
  Vec3 p = t.position(), lp = t.localPosition(), e = t.eulerAngles(), le = t.localEulerAngles();
  Quat q = t.rotation(), lq = t.localRotation();
  Vec3 s = t.localScale();
  run.trace().emit("state", {{"path", w.path},
                             {"found", true},
                             {"position", TraceValue::raw(vec({p.x, p.y, p.z}))},
                             {"active", o.activeInHierarchy()},
                             {"activeSelf", o.activeSelf()},
                             {"tag", o.tag()},
                             {"localPosition", TraceValue::raw(vec({lp.x, lp.y, lp.z}))},
                             {"eulerAngles", TraceValue::raw(vec({e.x, e.y, e.z}))},
                             {"localEulerAngles", TraceValue::raw(vec({le.x, le.y, le.z}))},
                             {"rotation", TraceValue::raw(vec({q.x, q.y, q.z, q.w}))},
                             {"localRotation", TraceValue::raw(vec({lq.x, lq.y, lq.z, lq.w}))},
                             {"localScale", TraceValue::raw(vec({s.x, s.y, s.z}))}});
}

// A whole-object watch can only fail because its object is absent, so its event leaves out the
// reason. A field watch has several ways to fail and carries `why`.
void emitMissing(Run& run, const WatchExpression& w, const std::string& why) {
  if (w.type.empty()) {
    run.trace().emit("state", {{"path", w.path}, {"found", false}});
    return;
  }
  run.trace().emit("state", {{"path", w.path},
                             {"component", w.type},
                             {"field", w.field},
                             {"found", false},
                             {"why", why}});
}

// parseWatch proved that the type exists, not that this object carries it, so a missing component
// is an ordinary result here and becomes an event.
void emitField(Run& run, const WatchExpression& w, GameObject& o) {
  const TypeInfo* type = run.registry().find(w.type);
  Component* c = type ? findComponent(o, *type) : nullptr;
  if (!c) {
    emitMissing(run, w, "the object has no " + w.type);
    return;
  }
  FieldValueText value;
  // Tested before the registered fields, because the enabled flag is read from the component
  // directly and needs no FieldInfo.
  if (w.field == "enabled") {
    value.json = c->enabled() ? "true" : "false";
  } else if (const FieldInfo* f = c->type().field(w.field)) {
    value = fieldToJson(*c, *f, projectOf(run), w.index);
  } else {
    value.error = w.type + " has no field " + w.field;
  }
  if (!value.error.empty()) {
    emitMissing(run, w, value.error);
    return;
  }
  // An index of -1 means none was written, so the event has an "index" only for a list element.
  if (w.index >= 0) {
    run.trace().emit("state", {{"path", w.path},
                               {"component", w.type},
                               {"field", w.field},
                               {"index", w.index},
                               {"found", true},
                               {"value", TraceValue::raw(value.json)}});
  } else {
    run.trace().emit("state", {{"path", w.path},
                               {"component", w.type},
                               {"field", w.field},
                               {"found", true},
                               {"value", TraceValue::raw(value.json)}});
  }
}

}  // namespace

bool parseWatch(std::string_view text, const Registry& registry, WatchExpression& out,
                std::string& error) {
  // Clears what an earlier parse left, above all the index, which must be -1 unless this text
  // gives one. After a failure `out` may be partly filled.
  out = WatchExpression{};
  out.text = std::string(text);
  // The last colon splits, so a path may itself contain colons: "A:B:Text.text" has the path
  // "A:B". Without a colon, substr takes the whole text as the path.
  std::size_t colon = text.rfind(':');
  out.path = std::string(text.substr(0, colon));
  if (out.path.empty()) {
    error = "--watch \"" + out.text + "\": no object path";
    return false;
  }
  if (colon == std::string_view::npos)
    return true;
  std::string_view member = text.substr(colon + 1);
  std::size_t dot = member.find('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == member.size()) {
    error = "--watch \"" + out.text + "\": expected PATH:TYPE.FIELD";
    return false;
  }
  out.type = std::string(member.substr(0, dot));
  std::string_view field = member.substr(dot + 1);
  if (std::size_t open = field.find('['); open != std::string_view::npos) {
    // For "items[12]" the bracket is at 5 and the size is 9, so 9 - 5 - 2 = 2 characters, "12",
    // are parsed. The test for ']' must come first: for "items[" the subtraction would wrap below
    // zero. Negative indexes are refused because -1 stands for no index.
    if (field.back() != ']' || !toInt(field.substr(open + 1, field.size() - open - 2), out.index) ||
        out.index < 0) {
      error = "--watch \"" + out.text + "\": an index is written [N]";
      return false;
    }
    field = field.substr(0, open);
  }
  out.field = std::string(field);
  const TypeInfo* type = registry.find(out.type);
  // The registry holds asset types too, and those are never found on an object.
  if (!type || type->isAsset) {
    error = "--watch \"" + out.text + "\": no component type " + out.type;
    return false;
  }
  if (out.field != "enabled" && !type->field(out.field)) {
    error = "--watch \"" + out.text + "\": " + out.type + " has no field " + out.field;
    return false;
  }
  return true;
}

void emitWatch(Run& run, const WatchExpression& w) {
  // Looked up at every sample, not kept, since the object may appear or be destroyed between
  // samples. Inactive objects count as found.
  GameObject* o = findIncludingInactive(run, w.path);
  if (!o) {
    emitMissing(run, w, "no object at the path");
    return;
  }
  if (w.type.empty())
    emitObject(run, w, *o);
  else
    emitField(run, w, *o);
}

// The frame is recorded even if every watch turns out missing; finish compares against it.
void Watcher::sample(Run& run) {
  lastSampled_ = run.time().frameCount;
  for (const WatchExpression& w : watches_)
    emitWatch(run, w);
}

void warnIfUntraced(const RunnerOptions& options) {
  if (options.watch.empty() || !options.traceFile.empty())
    return;
  std::fprintf(stderr,
               "warning: --watch writes its state events into the trace, and this run has none; "
               "add --trace - to print them on stdout, or --trace FILE\n");
}

void Watcher::endFrame(Run& run) {
  if (schedule_.due(run.time().frameCount))
    sample(run);
}

// Asks the schedule about frame 0 by number, not by the run's frame count.
void Watcher::afterLoad(Run& run) {
  if (schedule_.due(0))
    sample(run);
}

// If endFrame already sampled frame 120 and the run ends there, nothing more is emitted. A run
// never sampled still has -1 and so gets its final sample.
void Watcher::finish(Run& run) {
  if (schedule_.atEnd && lastSampled_ != run.time().frameCount)
    sample(run);
}

}  // namespace qv
