/*
 * Converts component fields between JSON and memory, driven by the FieldInfo that describes them.
 * Reading goes through readFieldValue(), which checks a value completely with a Codec before it
 * writes, and asks a FieldResolver for the objects and assets that names stand for. Writing goes
 * through fieldToJson(), whose notation mirrors what the reader accepts. For a running game,
 * LiveResolver looks names up in the active scene and the asset store, and assignField() joins
 * text parsing, resolving and reading into one call.
 */
#include "platform/scene/field_values.h"

#include <charconv>
#include <climits>
#include <cmath>

#include "platform/core/component.h"
#include "platform/core/float_chars.h"
#include "platform/core/game_object.h"

namespace qv {

namespace {

// Checks one value of `kind` against the field, and with `address` writes it.
class Codec {
 public:
  // Holds references, so it must not outlive the call that creates it.
  Codec(Object& owner, const FieldInfo& field, FieldResolver& resolver,
        std::vector<FieldFault>& faults)
      : owner_(owner), field_(field), resolver_(resolver), faults_(faults) {}

  // Checks v as one value of the given kind and writes it when address is not null. A null address
  // makes this a dry run with the same checks and faults. index is the list position, or -1 for a
  // field that is not a list, and travels into the faults.
  bool value(FieldKind kind, void* address, long long index, const JsonValue& v) {
    switch (kind) {
      case FieldKind::Int:
        // The range is tested on the wide integer before narrowing: 2147483648 is refused instead
        // of wrapping to a negative int.
        if (!v.isNumber() || !v.integral || v.integer < INT_MIN || v.integer > INT_MAX)
          return wrongType(index, v, kind);
        if (address)
          *static_cast<int*>(address) = int(v.integer);
        return true;
      case FieldKind::Float:
        // Finite as a float: 1e300 is a finite double and an infinite float.
        if (!v.isNumber() || !std::isfinite(float(v.number)))
          return wrongType(index, v, kind);
        if (address)
          *static_cast<float*>(address) = float(v.number);
        return true;
      case FieldKind::Bool:
        if (!v.isBool())
          return wrongType(index, v, kind);
        if (address)
          *static_cast<bool*>(address) = v.boolean;
        return true;
      case FieldKind::String:
        if (!v.isString())
          return wrongType(index, v, kind);
        if (address)
          *static_cast<std::string*>(address) = v.string;
        return true;
      case FieldKind::Vec2:
      case FieldKind::Vec3:
      case FieldKind::Color:
        return vector(kind, address, index, v);
      case FieldKind::LayerMask:
        return mask(address, index, v);
      case FieldKind::Object:
      case FieldKind::Transform:
      case FieldKind::Component:
        return reference(kind, address, index, v);
      case FieldKind::Asset:
        return asset(address, index, v);
      case FieldKind::List:
        // Reached for a list inside a list, which is refused; readFieldValue() unpacks the outer
        // list itself.
        return wrongType(index, v, kind);
    }
    return false;
  }

  // Returns false so that callers can record a fault and fail in one statement.
  bool fault(long long index, const JsonValue& v, std::string message) {
    faults_.push_back({index, v.line, std::move(message)});
    return false;
  }

 private:
  bool wrongType(long long index, const JsonValue& v, FieldKind kind) {
    return fault(index, v,
                 std::string("expected ") + fieldKindName(kind) + ", found " + v.describe());
  }

  bool vector(FieldKind kind, void* address, long long index, const JsonValue& v) {
    // A colour takes three or four numbers, the vectors exactly two or three. The fourth slot
    // starts at 1, so [1, 0, 0] becomes an opaque red.
    std::size_t lo = kind == FieldKind::Vec2 ? 2 : 3;
    std::size_t hi = kind == FieldKind::Color ? 4 : lo;
    float c[4] = {0, 0, 0, 1};
    bool ok = v.isArray() && v.items.size() >= lo && v.items.size() <= hi;
    for (std::size_t i = 0; ok && i < v.items.size(); ++i) {
      // Converted first and judged next: the finite test has to see the float that would be
      // stored, and the loop stops at the first bad item.
      c[i] = float(v.items[i].number);
      ok = v.items[i].isNumber() && std::isfinite(c[i]);
    }
    if (!ok) {
      const char* shape = kind == FieldKind::Vec2   ? "[x, y]"
                          : kind == FieldKind::Vec3 ? "[x, y, z]"
                                                    : "[r, g, b] or [r, g, b, a]";
      return fault(index, v, std::string("expected ") + shape + ", found " + v.describe());
    }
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

  // A list of layers, each by its name in the project or by its number: a
  // bare number would read as bits in one place and as a layer in another.
  bool mask(void* address, long long index, const JsonValue& v) {
    if (!v.isArray())
      return fault(index, v, std::string("expected a list of layer names, found ") + v.describe());
    const ProjectSettings* project = resolver_.project();
    LayerMask m = LayerMask::none();
    bool ok = true;
    for (const JsonValue& layer : v.items) {
      // Stays -1 for a number outside 0 to 31, for a name when there is no project to look it up
      // in, and for other types, which leads to the fault below.
      int bit = -1;
      if (layer.isNumber() && layer.integral && layer.integer >= 0 && layer.integer < 32)
        bit = int(layer.integer);
      else if (layer.isString() && project)
        bit = project->layerIndex(layer.string);
      if (bit >= 0) {
        // [0, 3] gives 1 | 8 = 9; a layer listed twice changes nothing.
        m.bits |= 1u << bit;
        continue;
      }
      // The loop goes on after a fault, so one pass reports each bad entry; ok then keeps the mask
      // from being written.
      ok =
          fault(index, layer,
                layer.isString() ? "\"" + layer.string + "\" is not a layer of the project"
                                 : std::string("expected a layer name, found ") + layer.describe());
    }
    if (ok && address)
      *static_cast<LayerMask*>(address) = m;
    return ok;
  }

  bool reference(FieldKind kind, void* address, long long index, const JsonValue& v) {
    // Null and the empty string both mean no target, and clear the slot.
    if (v.isNull() || (v.isString() && v.string.empty())) {
      if (address)
        static_cast<RefBase*>(address)->reset();
      return true;
    }
    // The object form must hold "prefab" and nothing else. Resolvers can rely on this shape, as
    // LiveResolver does when it fetches the member unchecked.
    const JsonValue* prefab = v.isObject() && v.members.size() == 1 ? v.get("prefab") : nullptr;
    if (!v.isString() && !(prefab && prefab->isString()))
      return fault(
          index, v,
          std::string("expected a scene path or {\"prefab\": NAME}, found ") + v.describe());
    // Cleared before resolving, so a write whose target cannot be found leaves an empty reference,
    // not the old one.
    if (address)
      static_cast<RefBase*>(address)->reset();
    std::string error;
    if (!resolver_.reference({owner_, field_, kind, index, v}, address != nullptr, error))
      return fault(index, v, error);
    return true;
  }

  bool asset(void* address, long long index, const JsonValue& v) {
    // Stays null for null or an empty name, and assigning it clears the reference.
    Asset* found = nullptr;
    if (!v.isNull() && !(v.isString() && v.string.empty())) {
      if (!v.isString())
        return fault(index, v, std::string("expected an asset name, found ") + v.describe());
      // The field must carry a target type here, because it is dereferenced.
      found = resolver_.asset(v.string, *field_.target());
      if (!found)
        return fault(index, v, "no " + field_.target()->name + " asset named \"" + v.string + "\"");
    }
    if (address)
      static_cast<RefBase*>(address)->assign(found);
    return true;
  }

  Object& owner_;
  const FieldInfo& field_;
  FieldResolver& resolver_;
  std::vector<FieldFault>& faults_;
};

}  // namespace

// Reads a whole field with a checking pass before a writing pass, so a value that fails the check
// leaves the target as it was. Faults are appended to the caller's list. References are resolved
// in both passes and bound in the second.
bool readFieldValue(Object& target, const FieldInfo& f, const JsonValue& v, FieldResolver& resolver,
                    std::vector<FieldFault>& faults) {
  Codec codec(target, f, resolver, faults);
  void* address = f.address(target);
  // The && stops before the writing call when the check has failed.
  if (f.kind != FieldKind::List)
    return codec.value(f.kind, nullptr, -1, v) && codec.value(f.kind, address, -1, v);
  if (!v.isArray())
    return codec.fault(-1, v, std::string("expected a list, found ") + v.describe());
  // A list of bool packs its bits and has no element address.
  FieldKind element = f.list.at ? f.element : FieldKind::Bool;
  bool ok = true;
  // The call stands left of && ok so that it runs even after an earlier element failed, and one
  // read reports faults from the whole list.
  for (std::size_t i = 0; i < v.items.size(); ++i)
    ok = codec.value(element, nullptr, (long long)i, v.items[i]) && ok;
  if (!ok)
    return false;
  // Resized before element addresses are taken, since growth may move the elements. Binding a
  // reference by index also needs the slot to exist already.
  f.list.resize(address, v.items.size());
  for (std::size_t i = 0; i < v.items.size(); ++i) {
    if (f.list.at)
      codec.value(element, f.list.at(address, i), (long long)i, v.items[i]);
    else
      f.list.setBool(address, i, v.items[i].boolean);
  }
  return true;
}

// Finds the reference that a field and index name. The index must be negative for a single field
// and within the list for a list field; otherwise the result is null. The caller has to know that
// the field holds references, as the cast is not checked.
RefBase* referenceSlot(Object& owner, const FieldInfo& f, long long index) {
  void* address = f.address(owner);
  if (f.kind != FieldKind::List)
    return index < 0 ? static_cast<RefBase*>(address) : nullptr;
  if (index < 0 || !f.list.at || std::size_t(index) >= f.list.size(address))
    return nullptr;
  return static_cast<RefBase*>(f.list.at(address, std::size_t(index)));
}

// Turns a found object into what the field points at: the object itself, its transform, or its
// first live component of the target type. Null means that error has been set.
Object* referenceTarget(GameObject& object, FieldKind kind, const TypeInfo* target,
                        std::string& error) {
  if (kind == FieldKind::Object)
    return &object;
  if (kind == FieldKind::Transform)
    return &object.transform();
  if (Component* c = target ? findComponent(object, *target) : nullptr)
    return c;
  error = "the object \"" + object.path() + "\" has no " + (target ? target->name : "component");
  return nullptr;
}

// ---------------------------------------------------------------- writing

void appendShortest(std::string& out, float value) {
  // JSON has no notation for infinity or NaN.
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  // -0 (an Euler angle read back, say) equals 0 and reads better as 0.
  if (value == 0)
    value = 0;
  char buf[32];
  auto [end, ec] = floatToChars(buf, buf + sizeof buf, value);
  // If the conversion fails, the range is empty and nothing is appended.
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

// Writes a reference the way reference() and asset() in Codec read it: null, an asset name, a
// scene path or a prefab object.
void appendReference(std::string& out, FieldKind kind, const RefBase& ref) {
  Object* target = ref.raw();
  // A destroyed target can still be held by the reference, so it is tested as well as null.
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
      // The path names the object alone; on reading back, referenceTarget() picks the component
      // again by its type.
      object = &static_cast<Component*>(target)->gameObject();
      break;
  }
  // A template lives outside every scene: the way scene files name it.
  if (!object->scene()) {
    // A prefab is named by the root of its template, so climb from wherever the reference points.
    const Transform* root = &object->transform();
    while (root->parent())
      root = root->parent();
    out += "{\"prefab\":";
    Trace::appendJsonString(out, root->gameObject().name());
    out += '}';
    return;
  }
  Trace::appendJsonString(out, object->path());
}

// Lists the set bits from low to high, by project name where there is one and by number elsewhere;
// Codec reads both forms. Bits 9 without names give [0,3].
void appendMask(std::string& out, LayerMask mask, const ProjectSettings* project) {
  out += '[';
  bool first = true;
  for (int layer = 0; layer < 32; ++layer) {
    if (!(mask.bits & (1u << layer)))
      continue;
    if (!first)
      out += ',';
    first = false;
    if (project && !project->layers[layer].empty())
      Trace::appendJsonString(out, project->layers[layer]);
    else
      out += std::to_string(layer);
  }
  out += ']';
}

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
    case FieldKind::List:
      // A list cannot be an element of a list; fieldToJson() writes the outer list without coming
      // here.
      out += "null";
      return;
  }
}

void appendElement(std::string& out, const FieldInfo& f, void* list, std::size_t i,
                   const ProjectSettings* project) {
  // A list without element addresses is a list of packed bools, read through its own accessor.
  if (!f.list.at)
    out += f.list.getBool(list, i) ? "true" : "false";
  else
    appendValue(out, f.element, f.list.at(list, i), project);
}

}  // namespace

// Writes a field as JSON: all of it when index is negative, or one list element otherwise. A wrong
// index puts a message in error and leaves json empty.
FieldValueText fieldToJson(Object& target, const FieldInfo& f, const ProjectSettings* project,
                           long long index) {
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
    // The index is known to be non-negative here, so the cast to unsigned keeps its value.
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

// ---------------------------------------------------------------- the live scene

GameObject* findIncludingInactive(Run& run, std::string_view path) {
  // "Menu/Panel/Play" looks for a root called Menu, then for "Panel/Play" below it. Without a
  // slash the whole path is the root's name.
  std::size_t slash = path.find('/');
  std::string_view rootName = path.substr(0, slash);
  for (const auto& root : run.activeScene().roots()) {
    if (root->isDestroyed() || root->name() != rootName)
      continue;
    if (slash == std::string_view::npos)
      return root.get();
    // A root that lacks the rest of the path does not end the search, since another root may share
    // its name.
    if (Transform* t = root->transform().find(path.substr(slash + 1)))
      return t->gameObject().isDestroyed() ? nullptr : &t->gameObject();
  }
  return nullptr;
}

Component* findComponent(const GameObject& object, const TypeInfo& type) {
  for (const auto& c : object.components()) {
    // isA() also accepts types derived from the one asked for, and the first match in component
    // order wins.
    if (!c->isDestroyed() && c->type().isA(type))
      return c.get();
  }
  return nullptr;
}

Asset* LiveResolver::asset(std::string_view name, const TypeInfo& type) const {
  return run_.assets().find(name, type);
}

// Resolves a scene path or a prefab name in the running game. Codec calls it with bind false to
// check and with bind true to store, so the lookup happens twice and must not change anything by
// itself.
bool LiveResolver::reference(const ReferenceRequest& r, bool bind, std::string& error) {
  GameObject* object = nullptr;
  if (r.value.isString()) {
    object = findIncludingInactive(run_, r.value.string);
    if (!object) {
      error = "no object at the path \"" + r.value.string + "\"";
      return false;
    }
  } else {
    // The value is not a string, and Codec let through just one other shape, so the member exists.
    const std::string& name = r.value.get("prefab")->string;
    object = run_.assets().prefab(name);
    if (!object) {
      error = "no prefab \"" + name + "\"";
      return false;
    }
  }
  Object* target = referenceTarget(*object, r.kind, r.field.target(), error);
  if (!target)
    return false;
  if (bind) {
    // The slot is found afresh from owner, field and index, by which time a list has been resized
    // to hold it.
    if (RefBase* slot = referenceSlot(r.owner, r.field, r.index))
      slot->assign(target);
  }
  return true;
}

namespace {

// Scene-file notation; a bare word that is not JSON is a string, and so is
// any text given to a string, reference or asset field (`007` is a name).
JsonValue readValueText(std::string_view text, const FieldInfo& f) {
  JsonValue v;
  JsonParseError parseError;
  // Lists are excluded: their text has to parse as a JSON array even when the elements are
  // strings.
  bool textual = f.kind != FieldKind::List && (f.kind == FieldKind::String || f.isReference());
  bool parsed = parseJson(text, v, parseError);
  // For a string field, 12 parses as a number but is kept as the text "12". Null and objects pass
  // through, because reference fields read them as "no target" and as a prefab.
  if (!parsed || (textual && !v.isString() && !v.isNull() && !v.isObject())) {
    // Starts from a fresh value, dropping whatever the parser left behind.
    v = JsonValue();
    v.type = JsonValue::Type::String;
    v.string = std::string(text);
  }
  return v;
}

}  // namespace

// Sets one field of a live object from text. Project may be null, in which case layers can be
// given by number but not by name. On false the error holds a message for the caller to show.
bool assignField(Run& run, Object& target, const FieldInfo& f, std::string_view text,
                 const ProjectSettings* project, std::string& error) {
  JsonValue v = readValueText(text, f);
  LiveResolver resolver(run, project);
  std::vector<FieldFault> faults;
  if (readFieldValue(target, f, v, resolver, faults))
    return true;
  // Just the first fault is reported, with its position if it lies in a list: a bad third element
  // reads "[2]: expected ...".
  const FieldFault& first = faults.front();
  error =
      first.index >= 0 ? "[" + std::to_string(first.index) + "]: " + first.message : first.message;
  return false;
}

}  // namespace qv
