/*
 * Converts registered fields of live objects to JSON text and back, working from a FieldInfo and
 * an untyped address. fieldToJson() goes through appendValue(), which picks the C++ type from the
 * field's kind; lists are unrolled one level above it. assignField() parses the text with
 * readValueText() and passes the value to an Assigner, first with no address as a check and then
 * with the real one. That order is what leaves a field untouched when its text does not fit. Scene
 * paths are resolved by findIncludingInactive().
 */
#include "app/reflected_values.h"

#include <charconv>
#include <climits>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/json_value.h"

namespace qv {

// Splits at the first slash: "a/b/c" looks for a root named "a" and then for "b/c" below it.
// Without a slash the whole path is the root's name. Several roots may share a name, so when one
// lacks the child the search moves on to the next; a match that is already destroyed ends it with
// null.
GameObject* findIncludingInactive(Run& run, std::string_view path) {
  std::size_t slash = path.find('/');
  std::string_view rootName = path.substr(0, slash);
  for (const auto& root : run.activeScene().roots()) {
    if (root->isDestroyed() || root->name() != rootName)
      continue;
    if (slash == std::string_view::npos)
      return root.get();
    if (Transform* t = root->transform().find(path.substr(slash + 1)))
      return t->gameObject().isDestroyed() ? nullptr : &t->gameObject();
  }
  return nullptr;
}

Component* findComponent(const GameObject& object, const TypeInfo& type) {
  for (const auto& c : object.components()) {
    if (!c->isDestroyed() && c->type().isA(type))
      return c.get();
  }
  return nullptr;
}

void appendShortest(std::string& out, float value) {
  // JSON has no spelling for infinity or NaN.
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  // -0 (an Euler angle read back, say) equals 0 and reads better as 0.
  if (value == 0)
    value = 0;
  char buf[32];
  // Without a precision, to_chars picks the shortest digits that read back as the same float: 0.1f
  // gives 0.1, not 0.100000001.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, ec == std::errc() ? end : buf);
}

void appendVec(std::string& out, std::initializer_list<float> components) {
  out += '[';
  bool first = true;
  for (float c : components) {
    if (!first)
      out += ',';
    first = false;
    appendShortest(out, c);
  }
  out += ']';
}

namespace {

// The casts below are unchecked, so `kind` must be the kind the reference was registered with. The
// default case stands for Component, as appendValue() passes just the four reference kinds.
void appendReference(std::string& out, FieldKind kind, const RefBase& ref) {
  Object* target = ref.raw();
  if (!target || target->isDestroyed()) {
    out += "null";
    return;
  }
  const GameObject* object = nullptr;
  switch (kind) {
    case FieldKind::Asset:
      Trace::appendJsonString(out, static_cast<Asset*>(target)->name);
      return;
    case FieldKind::Object:
      object = static_cast<GameObject*>(target);
      break;
    case FieldKind::Transform:
      object = &static_cast<Transform*>(target)->gameObject();
      break;
    default:
      object = &static_cast<Component*>(target)->gameObject();
      break;
  }
  // A template lives outside every scene: the way scene files name it.
  if (!object->scene()) {
    const Transform* root = &object->transform();
    // A reference to any part of a template is written under the name of its topmost object.
    while (root->parent())
      root = root->parent();
    out += "{\"prefab\":";
    Trace::appendJsonString(out, root->gameObject().name());
    out += '}';
    return;
  }
  Trace::appendJsonString(out, object->path());
}

// A mask of 5 has bits 0 and 2 set. Without a project it is written as the number 5; with one, as
// a list of the names of layers 0 and 2. A layer with no name appears as its index in quotes. The
// shift uses 1u so that bit 31 stays within an unsigned value.
void appendMask(std::string& out, LayerMask mask, const ProjectSettings* project) {
  if (!project) {
    out += std::to_string(mask.bits);
    return;
  }
  out += '[';
  bool first = true;
  for (int layer = 0; layer < 32; ++layer) {
    if (!(mask.bits & (1u << layer)))
      continue;
    if (!first)
      out += ',';
    first = false;
    const std::string& name = project->layers[layer];
    Trace::appendJsonString(out, name.empty() ? std::to_string(layer) : name);
  }
  out += ']';
}

// Reads the memory at `address` as the type that `kind` names, with no check that the two agree; a
// wrong pairing is undefined behaviour.
void appendValue(std::string& out, FieldKind kind, void* address, const ProjectSettings* project) {
  switch (kind) {
    case FieldKind::Int:
      out += std::to_string(*static_cast<int*>(address));
      return;
    case FieldKind::Float:
      appendShortest(out, *static_cast<float*>(address));
      return;
    case FieldKind::Bool:
      out += *static_cast<bool*>(address) ? "true" : "false";
      return;
    case FieldKind::String:
      Trace::appendJsonString(out, *static_cast<std::string*>(address));
      return;
    case FieldKind::Vec2: {
      Vec2 v = *static_cast<Vec2*>(address);
      appendVec(out, {v.x, v.y});
      return;
    }
    case FieldKind::Vec3: {
      Vec3 v = *static_cast<Vec3*>(address);
      appendVec(out, {v.x, v.y, v.z});
      return;
    }
    case FieldKind::Color: {
      Color c = *static_cast<Color*>(address);
      appendVec(out, {c.r, c.g, c.b, c.a});
      return;
    }
    case FieldKind::LayerMask:
      appendMask(out, *static_cast<LayerMask*>(address), project);
      return;
    case FieldKind::Object:
    case FieldKind::Transform:
    case FieldKind::Component:
    case FieldKind::Asset:
      appendReference(out, kind, *static_cast<RefBase*>(address));
      return;
    // Only a list inside a list gets here, since fieldToJson() handles the outer one itself.
    case FieldKind::List:
      out += "null";
      return;
  }
}

void appendElement(std::string& out, const FieldInfo& f, void* list, std::size_t i,
                   const ProjectSettings* project) {
  // A list without `at` cannot hand out element addresses, as with the packed bits of
  // std::vector<bool>, so its elements are read as bools through getBool().
  if (!f.list.at)
    out += f.list.getBool(list, i) ? "true" : "false";
  else
    appendValue(out, f.element, f.list.at(list, i), project);
}

}  // namespace

FieldValueText fieldToJson(Object& target, const FieldInfo& f, const ProjectSettings* project,
                           long long index) {
  // Either json or error is filled, not both. A negative index means the whole field. For a list
  // of 3, index 2 gives the last element and index 3 gives the error "has 3 elements".
  FieldValueText result;
  void* address = f.address(target);
  if (f.kind != FieldKind::List) {
    if (index >= 0)
      result.error = f.name + " is not a list";
    else
      appendValue(result.json, f.kind, address, project);
    return result;
  }
  std::size_t n = f.list.size(address);
  if (index >= 0) {
    // The cast cannot wrap, because a negative index never reaches this line.
    if (std::size_t(index) >= n)
      result.error = f.name + " has " + std::to_string(n) + " elements";
    else
      appendElement(result.json, f, address, std::size_t(index), project);
    return result;
  }
  result.json += '[';
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0)
      result.json += ',';
    appendElement(result.json, f, address, i, project);
  }
  result.json += ']';
  return result;
}

namespace {

// Converts one JSON value for a field of `kind`. With a null `address` it
// only checks, so a list is written only once every element fits.
class Assigner {
 public:
  // Holds the run and the field by reference, so it must not outlive the assignField() call that
  // makes it.
  Assigner(Run& run, const FieldInfo& field, const ProjectSettings* project)
      : run_(run), field_(field), project_(project) {}

  std::string error;

  // Every case tests the JSON value completely before it touches `address`. A false return always
  // means nothing was written, and the callers rely on that.
  bool value(FieldKind kind, void* address, const JsonValue& v) {
    switch (kind) {
      case FieldKind::Int:
        // The range is tested before narrowing, so 3000000000 is refused instead of wrapping to a
        // negative int. A fraction such as 2.5 is refused too, not rounded.
        if (!v.isNumber() || !v.integral || v.integer < INT_MIN || v.integer > INT_MAX)
          return wrong(kind, v);
        if (address)
          *static_cast<int*>(address) = int(v.integer);
        return true;
      case FieldKind::Float:
        // Tested after the cast: 1e300 is finite as a double but infinite as a float.
        if (!v.isNumber() || !std::isfinite(float(v.number)))
          return wrong(kind, v);
        if (address)
          *static_cast<float*>(address) = float(v.number);
        return true;
      case FieldKind::Bool:
        if (!v.isBool())
          return wrong(kind, v);
        if (address)
          *static_cast<bool*>(address) = v.boolean;
        return true;
      case FieldKind::String:
        if (!v.isString())
          return wrong(kind, v);
        if (address)
          *static_cast<std::string*>(address) = v.string;
        return true;
      case FieldKind::Vec2:
      case FieldKind::Vec3:
      case FieldKind::Color:
        return vector(kind, address, v);
      case FieldKind::LayerMask:
        return mask(address, v);
      case FieldKind::Object:
      case FieldKind::Transform:
      case FieldKind::Component:
      case FieldKind::Asset:
        return reference(kind, address, v);
      case FieldKind::List:
        // A list's elements have a single kind and no list information of their own, so nested
        // lists cannot be written.
        return wrong(kind, v);
    }
    return false;
  }

 private:
  bool wrong(FieldKind kind, const JsonValue& v) {
    error = std::string("expected ") + fieldKindName(kind) + ", found " + v.describe();
    return false;
  }

  bool vector(FieldKind kind, void* address, const JsonValue& v) {
    // Vec2 takes exactly 2 numbers, Vec3 exactly 3, and Color 3 or 4. The fourth slot of `c`
    // starts at 1, so [1, 0, 0] gives a Color with an alpha of 1.
    std::size_t lo = kind == FieldKind::Vec2 ? 2 : 3;
    std::size_t hi = kind == FieldKind::Color ? 4 : lo;
    float c[4] = {0, 0, 0, 1};
    bool ok = v.isArray() && v.items.size() >= lo && v.items.size() <= hi;
    for (std::size_t i = 0; ok && i < v.items.size(); ++i) {
      ok = v.items[i].isNumber() && std::isfinite(float(v.items[i].number));
      if (ok)
        c[i] = float(v.items[i].number);
    }
    if (!ok)
      return wrong(kind, v);
    if (!address)
      return true;
    if (kind == FieldKind::Vec2)
      *static_cast<Vec2*>(address) = {c[0], c[1]};
    else if (kind == FieldKind::Vec3)
      *static_cast<Vec3*>(address) = {c[0], c[1], c[2]};
    else
      *static_cast<Color*>(address) = {c[0], c[1], c[2], c[3]};
    return true;
  }

  // Accepts the same two forms appendMask() writes. A number is taken as raw bits, up to
  // 0xffffffff for all 32 layers; a list of names needs a project to look them up in and is
  // refused without one. Names are combined with OR, so a repeated name changes nothing and an
  // empty list gives an empty mask.
  bool mask(void* address, const JsonValue& v) {
    LayerMask m = LayerMask::none();
    if (v.isNumber() && v.integral && v.integer >= 0 && v.integer <= 0xffffffffll) {
      m.bits = unsigned(v.integer);
    } else if (v.isArray() && project_) {
      for (const JsonValue& name : v.items) {
        int layer = name.isString() ? project_->layerIndex(name.string) : -1;
        if (layer < 0) {
          error = name.isString() ? "\"" + name.string + "\" is not a layer of the project"
                                  : std::string("expected a layer name, found ") + name.describe();
          return false;
        }
        m.bits |= 1u << layer;
      }
    } else {
      return wrong(FieldKind::LayerMask, v);
    }
    if (address)
      *static_cast<LayerMask*>(address) = m;
    return true;
  }

  bool reference(FieldKind kind, void* address, const JsonValue& v) {
    Object* target = nullptr;
    // Null and the empty string clear a reference of any kind, without a lookup.
    if (v.isNull() || (v.isString() && v.string.empty())) {
      target = nullptr;
    } else if (kind == FieldKind::Asset) {
      if (!v.isString())
        return wrong(kind, v);
      target = run_.assets().find(v.string, *field_.target());
      if (!target) {
        error = "no " + field_.target()->name + " asset named \"" + v.string + "\"";
        return false;
      }
    } else if (const JsonValue* prefab = v.isObject() ? v.get("prefab") : nullptr;
               prefab && prefab->isString() && kind == FieldKind::Object) {
      // Only an Object field may name a prefab this way. For Transform and Component fields an
      // object value falls through to the "expected a scene path" error.
      target = run_.assets().prefab(prefab->string);
      if (!target) {
        error = "no prefab \"" + prefab->string + "\"";
        return false;
      }
    } else if (v.isString()) {
      GameObject* object = findIncludingInactive(run_, v.string);
      if (!object) {
        error = "no object at \"" + v.string + "\"";
        return false;
      }
      if (kind == FieldKind::Object) {
        target = object;
      } else if (kind == FieldKind::Transform) {
        target = &object->transform();
      } else {
        // A path names an object, not a component, so the field's declared target type selects
        // which of its components is meant.
        target = findComponent(*object, *field_.target());
        if (!target) {
          error = "the object \"" + v.string + "\" has no " + field_.target()->name;
          return false;
        }
      }
    } else {
      error = std::string("expected a scene path, found ") + v.describe();
      return false;
    }
    if (address)
      static_cast<RefBase*>(address)->assign(target);
    return true;
  }

  Run& run_;
  const FieldInfo& field_;
  const ProjectSettings* project_;
};

// Scene-file notation; a bare word that is not JSON is a string, and so is
// any text given to a string, reference or asset field (`007` is a name).
JsonValue readValueText(std::string_view text, const FieldInfo& f) {
  JsonValue v;
  JsonParseError parseError;
  bool textual = f.kind != FieldKind::List && (f.kind == FieldKind::String || f.isReference());
  bool parsed = parseJson(text, v, parseError);
  // The field decides how valid JSON is read: `12` stays a number for an Int field but becomes the
  // string "12" for a String or reference field. Null and objects are kept as parsed, since
  // references use both. List fields get no such help, so the strings inside a list must be
  // quoted; `[a]` does not parse, becomes a string and is then refused as not being a list.
  if (!parsed || (textual && !v.isString() && !v.isNull() && !v.isObject())) {
    v = JsonValue();
    v.type = JsonValue::Type::String;
    v.string = std::string(text);
  }
  return v;
}

}  // namespace

bool assignField(Run& run, Object& target, const FieldInfo& f, std::string_view text,
                 const ProjectSettings* project, std::string& error) {
  JsonValue v = readValueText(text, f);
  Assigner assign(run, f, project);
  void* address = f.address(target);
  if (f.kind != FieldKind::List) {
    // The first call only checks; the second writes and runs only if the check passed.
    bool ok = assign.value(f.kind, nullptr, v) && assign.value(f.kind, address, v);
    error = assign.error;
    return ok;
  }
  if (!v.isArray()) {
    error = std::string("expected a list, found ") + v.describe();
    return false;
  }
  // All items are checked before the resize below, so one bad item leaves the old list whole.
  for (const JsonValue& item : v.items) {
    bool ok = f.list.at ? assign.value(f.element, nullptr, item)
                        : assign.value(FieldKind::Bool, nullptr, item);
    if (!ok) {
      error = assign.error;
      return false;
    }
  }
  // Resizing comes before any at() call, because growing a list may move its elements and leave
  // earlier addresses dangling. An empty JSON list empties the field.
  f.list.resize(address, v.items.size());
  for (std::size_t i = 0; i < v.items.size(); ++i) {
    if (f.list.at)
      assign.value(f.element, f.list.at(address, i), v.items[i]);
    else
      f.list.setBool(address, i, v.items[i].boolean);
  }
  return true;
}

}  // namespace qv
