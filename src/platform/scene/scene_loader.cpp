/*
 * Turns JSON text into object trees and filled assets, appending faults to a shared list instead
 * of stopping at the first. A Reader walks one document, sets plain values at once and queues
 * references until their targets exist; resolvePaths must run before resolvePrefabs, which empties
 * that queue. PrefabLibrary gives a prefab its own Reader and builds templates on demand, so one
 * prefab can pull in another halfway through its own build. buildScene reads templates and assets
 * from a filled store, while loadSharedContent fills that store in phases. Queued references point
 * into the JSON, so a document must outlive its queue.
 */
#include "platform/scene/scene_loader.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/json_value.h"
#include "platform/scene/field_values.h"
#include "platform/scene/render_settings_reader.h"

namespace qv {

namespace {

using PrefabLookup = std::function<const GameObject*(std::string_view name, std::string& why)>;

// Where a value sits, for messages.
struct Place {
  // Names joined by '/' from the root down, or an asset's name when an asset is being read.
  std::string path;
  // Empty when the fault concerns the object as a whole.
  std::string field;
};

// Height counts levels with the root included, so a lone object measures {1, 1}.
struct TreeSize {
  std::size_t objects = 0;
  int height = 0;
};

// Walked without recursion: a template may be deep.
TreeSize measure(const GameObject& root) {
  TreeSize size;
  std::vector<std::pair<const GameObject*, int>> stack{{&root, 1}};
  while (!stack.empty()) {
    auto [o, level] = stack.back();
    stack.pop_back();
    ++size.objects;
    size.height = std::max(size.height, level);
    const Transform& t = o->transform();
    for (std::size_t i = 0; i < t.childCount(); ++i)
      stack.push_back({&t.child(i)->gameObject(), level + 1});
  }
  return size;
}

// Reads the objects and fields of one content file. References to scene
// paths wait until the whole tree is built, since they may point forwards.
class Reader : public FieldResolver {
 public:
  // The mode decides what a string reference means: in Scene and Prefab it is a path within the
  // file, in Asset it is a fault, since an asset has no object tree to search.
  enum class Mode { Scene, Prefab, Asset };

  Reader(const LoadEnvironment& env, Mode mode, std::string file, ContentErrors& errors,
         PrefabLookup instanceOf)
      : env_(env),
        mode_(mode),
        file_(std::move(file)),
        errors_(errors),
        instanceOf_(std::move(instanceOf)) {}

  void fail(int line, const Place& at, std::string message) {
    errors_.push_back({file_, at.path, at.field, line, std::move(message)});
  }

  // Does nothing unless the caller asked for source lines. An empty `what` stands for the object
  // itself.
  void record(std::string_view path, std::string_view what, int line) {
    if (env_.lines)
      env_.lines->add(file_, path, what, line);
  }

  // Called once an object written in the file is created and registered, before its other keys are
  // read. Copies inside a prefab instance do not trigger it, which matches the way countObjects
  // counts.
  std::function<void()> objectBuilt;

  // `depth` is the level of the parent, 0 above the roots, so the listed objects are built at
  // depth + 1. A bad entry does not stop its siblings from being read, so one pass gathers the
  // faults of the whole list.
  void buildObjects(const JsonValue& list, Scene& scene, Transform* parent,
                    const std::string& parentPath, int depth) {
    if (!list.isArray()) {
      fail(list.line, {parentPath, "children"},
           std::string("expected a list of objects, found ") + list.describe());
      return;
    }
    for (const JsonValue& o : list.items)
      buildObject(o, scene, parent, parentPath, depth + 1);
  }

  // `depth` counts from 1 for a root object.
  GameObject* buildObject(const JsonValue& v, Scene& scene, Transform* parent,
                          const std::string& parentPath, int depth,
                          const std::string& defaultName = {}) {
    // Until the name is read, faults are placed at the parent's path plus "(object)".
    Place here{parentPath.empty() ? "(object)" : parentPath + "/(object)", ""};
    if (!v.isObject()) {
      fail(v.line, here, std::string("expected an object, found ") + v.describe());
      return nullptr;
    }
    // Once the object bound was hit, the rest of the file is passed over without further messages;
    // that one fault already refuses it.
    if (full_)
      return nullptr;
    std::string name = defaultName.empty() ? "GameObject" : defaultName;
    bool named = false;
    if (const JsonValue* n = v.get("name")) {
      // A slash is refused because paths join names with it: a root called "a/b" would have the
      // same path as a child "b" of a root "a".
      named = n->isString() && !n->string.empty() && n->string.find('/') == std::string::npos;
      if (named)
        name = n->string;
      else
        fail(n->line, {here.path, "name"}, "a name must be a non-empty string without '/'");
    }
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    here.path = path;

    GameObject* object = nullptr;
    const JsonValue* prefab = v.get("prefab");
    if (prefab) {
      object = instantiatePrefab(*prefab, scene, parent, path, depth);
      if (!object)
        return nullptr;
      if (named)
        object->setName(name);
      // An instance without a valid "name" keeps its template's name, so the path worked out above
      // may not fit: it ends in "GameObject" where the copy may be called "Door". It is built
      // again from the name the object really has.
      path = parentPath.empty() ? object->name() : parentPath + "/" + object->name();
      here.path = path;
      // Only the instance's root: paths below it are walked when a reference
      // names one, never copied for every descendant.
      instances_.insert(object);
    } else {
      // Checked before the object is created, as a tree of one object and one level.
      if (!withinBounds(v.line, here, depth, {1, 1}))
        return nullptr;
      object = &scene.createObject(name, parent);
    }
    int nameLine = v.get("name") ? v.get("name")->line : v.line;
    registerPath(path, *object, nameLine);
    record(path, "", nameLine);
    // registerPath knows the objects written in this file but not those copied from a template. A
    // child added directly below an instance's root may clash with such a copy, so its siblings
    // are compared by name as well.
    if (parent && instances_.count(&parent->gameObject()) && hasTwin(*object))
      fail(nameLine, {path, "name"}, "duplicate path: the prefab has an object of this name here");
    if (objectBuilt)
      objectBuilt();

    // Keys are applied in file order, on top of what a template copy already brought, so an
    // instance changes just the values it names.
    for (const auto& [key, value] : v.members) {
      Place at{path, key};
      if (key == "name" || key == "prefab") {
        continue;
      } else if (key == "tag") {
        if (!value.isString() || !env_.project.hasTag(value.string))
          fail(value.line, at,
               value.isString() ? "\"" + value.string + "\" is not a tag of the project"
                                : std::string("expected a tag, found ") + value.describe());
        else
          object->setTag(value.string);
      } else if (key == "layer") {
        // A negative result has been reported by readLayer already; the object keeps the layer it
        // had.
        int layer = readLayer(value, at);
        if (layer >= 0)
          object->setLayer(layer);
      } else if (key == "active") {
        if (value.isBool())
          object->setActive(value.boolean);
        else
          fail(value.line, at, std::string("expected a bool, found ") + value.describe());
      } else if (key == "position" || key == "rotation" || key == "scale") {
        Vec3 p;
        if (!readVec3(value, at, p))
          continue;
        if (key == "position")
          object->transform().setLocalPosition(p);
        else if (key == "rotation")
          object->transform().setLocalEulerAngles(p);
        else
          object->transform().setLocalScale(p);
      } else if (key == "components") {
        readComponents(value, *object, path, prefab != nullptr);
      } else if (key == "children") {
        buildObjects(value, scene, &object->transform(), path, depth);
      } else {
        fail(value.line, at, "unknown object key");
      }
    }
    return object;
  }

  // Fills the fields of a component or an asset from the keys of `v`,
  // skipping the `reserved` ones the caller reads itself.
  void readFields(Object& target, const TypeInfo& type, const JsonValue& v, const std::string& path,
                  std::initializer_list<std::string_view> reserved) {
    for (const auto& [key, value] : v.members) {
      bool skip = false;
      for (std::string_view r : reserved)
        skip = skip || key == r;
      if (skip)
        continue;
      // The type name goes in front, as in "Type.key", because one object may carry several
      // components with equal field names.
      Place at{path, type.name + "." + key};
      record(path, at.field, value.line);
      const FieldInfo* f = type.field(key);
      if (!f) {
        fail(value.line, at, "unknown field of " + type.name);
        continue;
      }
      readField(target, *f, value, at);
    }
  }

  // Path references, once every object of the file exists.
  void resolvePaths() {
    // Handles the string entries and leaves the queue as it is, because resolvePrefabs still needs
    // the others.
    for (const Pending& p : pending_) {
      if (!p.value->isString())
        continue;
      Place at{p.path, p.at};
      if (mode_ == Mode::Asset) {
        fail(p.value->line, at, "an asset cannot refer to a scene object");
        continue;
      }
      GameObject* target = lookup(p.value->string);
      if (!target) {
        fail(p.value->line, at, "no object at the path \"" + p.value->string + "\"");
        continue;
      }
      bind(p, target, at);
    }
  }

  // {"prefab": NAME} references, once every template exists.
  void resolvePrefabs(const std::function<const GameObject*(std::string_view)>& templateNamed) {
    // Handles the entries that resolvePaths passed over. Their value is taken to be an object with
    // a string under "prefab" and is not tested again here, so nothing else may be queued.
    for (const Pending& p : pending_) {
      if (p.value->isString())
        continue;
      Place at{p.path, p.at};
      const std::string& name = p.value->get("prefab")->string;
      const GameObject* root = templateNamed(name);
      if (!root) {
        fail(p.value->line, at, "no prefab \"" + name + "\"");
        continue;
      }
      bind(p, const_cast<GameObject*>(root), at);
    }
    // Drops the string entries too, which is why resolvePaths has to come first. After this the
    // Reader no longer needs the JSON document for its references.
    pending_.clear();
  }

 private:
  // A reference by its place, never by its slot: a later read of the same
  // list may move the slots.
  struct Pending {
    // Owner and value are borrowed pointers: the object and the JSON document must both stay where
    // they are until the queue is cleared.
    Object* owner;
    const FieldInfo* field;
    FieldKind kind;
    // The element within a list field, or a negative number when the reference is the field
    // itself.
    long long index;
    const JsonValue* value;
    std::string path;
    std::string at;  // the field's name in messages, with the element
  };

  // When two objects share a path, emplace keeps the first, and the later one is reported. Reading
  // goes on, so further faults still come out in the same pass.
  void registerPath(const std::string& path, GameObject& object, int line) {
    if (!paths_.emplace(path, &object).second)
      fail(line, {path, "name"}, "duplicate path: another object has the same path");
  }

  // A path of the file, or one below a prefab instance's root.
  GameObject* lookup(const std::string& path) const {
    // Objects written in the file, instance roots included, are found directly; just the copies
    // below an instance's root need the walk that follows.
    if (auto it = paths_.find(path); it != paths_.end())
      return it->second;
    // Tries ever shorter prefixes. With "A/B" registered, "A/B/C/D" first tries "A/B/C", then
    // "A/B", and asks that object for "C/D". The longest registered prefix decides, even if
    // nothing is found below it. The test slash > 0 keeps slash - 1 from wrapping round for a path
    // that starts with '/'.
    for (std::size_t slash = path.rfind('/'); slash != std::string::npos && slash > 0;
         slash = path.rfind('/', slash - 1)) {
      auto it = paths_.find(path.substr(0, slash));
      if (it == paths_.end())
        continue;
      Transform* t = it->second->transform().find(std::string_view(path).substr(slash + 1));
      return t ? &t->gameObject() : nullptr;
    }
    return nullptr;
  }

  // Another child of the same parent with the same name.
  static bool hasTwin(const GameObject& object) {
    // Needs an object that has a parent, which the caller tests first. Objects are told apart by
    // address, so one does not count as its own twin.
    const Transform& parent = *object.transform().parent();
    for (std::size_t i = 0; i < parent.childCount(); ++i) {
      const GameObject& sibling = parent.child(i)->gameObject();
      if (&sibling != &object && sibling.name() == object.name())
        return true;
    }
    return false;
  }

  // Room for `size` more objects whose root sits at `depth`. Past the object
  // bound the file is refused at once: building on would only cost memory.
  bool withinBounds(int line, const Place& at, int depth, TreeSize size) {
    // The root's own level is part of the height, hence the - 1: a template 3 levels high placed
    // at depth 126 reaches level 128 and fits, at depth 127 it would reach 129 and is refused.
    if (depth + size.height - 1 > kMaxObjectDepth) {
      fail(line, at, "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
      return false;
    }
    if (objects_ + size.objects > kMaxSceneObjects) {
      fail(line, at, "more than " + std::to_string(kMaxSceneObjects) + " objects in one file");
      // Stops the whole file, unlike the depth fault above, which gives up just the one branch.
      full_ = true;
      return false;
    }
    // Reserved before the objects exist, so a caller that gets true goes on to create exactly this
    // many.
    objects_ += size.objects;
    return true;
  }

  GameObject* instantiatePrefab(const JsonValue& name, Scene& scene, Transform* parent,
                                const std::string& path, int depth) {
    Place at{path, "prefab"};
    if (!name.isString()) {
      fail(name.line, at, std::string("expected a prefab name, found ") + name.describe());
      return nullptr;
    }
    std::string why;
    // For a scene this looks in the asset store. While prefabs are loading it calls
    // PrefabLibrary::ensure, which may build the named prefab right here, with a Reader of its
    // own.
    const GameObject* original = instanceOf_(name.string, why);
    if (!original) {
      fail(name.line, at, why);
      return nullptr;
    }
    // Measured before copying, so a template that does not fit is refused without allocating its
    // objects.
    if (!withinBounds(name.line, at, depth, measure(*original)))
      return nullptr;
    std::unordered_map<const Object*, Object*> map;
    std::vector<Component*> copies;
    GameObject& copy = cloneInto(scene, *original, parent, map, copies);
    // A second pass, because a component may refer to an object that is copied after it. With the
    // map complete, references between parts of the template can be moved to the matching parts of
    // the copy.
    for (Component* c : copies)
      remapReferences(*c, c->type(), map);
    return &copy;
  }

  // Copies a tree from the parent down and notes in `map` which copy belongs to which original
  // object, transform and component. The recursion is bounded because instantiatePrefab has
  // checked the depth before calling.
  static GameObject& cloneInto(Scene& scene, const GameObject& src, Transform* parent,
                               std::unordered_map<const Object*, Object*>& map,
                               std::vector<Component*>& copies) {
    GameObject& dst = scene.createObject(src.name(), parent);
    dst.setTag(src.tag());
    dst.setLayer(src.layer());
    dst.setActive(src.activeSelf());
    dst.transform().setLocalPosition(src.transform().localPosition());
    dst.transform().setLocalRotation(src.transform().localRotation());
    dst.transform().setLocalScale(src.transform().localScale());
    map[&src] = &dst;
    map[&src.transform()] = &dst.transform();
    for (const auto& c : src.components()) {
      // Templates are built by this loader from types that can be created,
      // and every component so far is copyable.
      if (!c->type().clone)
        continue;
      std::unique_ptr<Component> clone(static_cast<Component*>(c->type().clone(*c).release()));
      // Noted while `clone` still owns the component; the next line moves that ownership into the
      // new object, and the address stays the same.
      map[c.get()] = clone.get();
      copies.push_back(&dst.addComponent(std::move(clone)));
    }
    const Transform& t = src.transform();
    for (std::size_t i = 0; i < t.childCount(); ++i)
      cloneInto(scene, t.child(i)->gameObject(), &dst.transform(), map, copies);
    return dst;
  }

  // Adds one component per entry to an ordinary object. With `overriding`, an entry changes the
  // component the instance got from its template, or adds one if there is none of that type. An
  // entry with a fault in its type or path is skipped, and the rest are still read.
  void readComponents(const JsonValue& list, GameObject& object, const std::string& path,
                      bool overriding) {
    if (!list.isArray()) {
      fail(list.line, {path, "components"},
           std::string("expected a list of components, found ") + list.describe());
      return;
    }
    // Of an instance, each component is overridden once: two would each
    // claim the same fields, the later silently undoing the first.
    std::set<std::pair<const GameObject*, const TypeInfo*>> overridden;
    for (const JsonValue& entry : list.items) {
      if (!entry.isObject()) {
        fail(entry.line, {path, "components"},
             std::string("expected a component, found ") + entry.describe());
        continue;
      }
      const JsonValue* typeName = entry.get("type");
      if (!typeName || !typeName->isString()) {
        fail(entry.line, {path, "type"}, "a component needs \"type\": NAME");
        continue;
      }
      const TypeInfo* type = env_.registry.find(typeName->string);
      // Shutting out asset types matters for the cast further down, which takes the result of
      // create() to be a Component.
      if (!type || type->isAsset || !type->create) {
        fail(typeName->line, {path, "type"},
             !type           ? "unknown component type \"" + typeName->string + "\""
             : type->isAsset ? "\"" + typeName->string + "\" is an asset type, not a component"
                             : "\"" + typeName->string + "\" cannot be created");
        continue;
      }
      // An instance's override may name an object below its root.
      GameObject* target = &object;
      std::string targetPath = path;
      // Outside an instance "path" has no special meaning and reaches readFields like other keys.
      const JsonValue* below = overriding ? entry.get("path") : nullptr;
      if (below) {
        Transform* t = below->isString() && !below->string.empty()
                           ? object.transform().find(below->string)
                           : nullptr;
        if (!t) {
          fail(below->line, {path, "path"},
               below->isString()
                   ? "the prefab has no object at \"" + below->string + "\""
                   : std::string("expected a path below the instance, found ") + below->describe());
          continue;
        }
        target = &t->gameObject();
        targetPath = path + "/" + below->string;
      }
      record(targetPath, type->name, typeName->line);
      // The key is the object together with the type, so one type may be overridden on two objects
      // of the same instance, but not twice on one of them.
      if (overriding && !overridden.insert({target, type}).second) {
        fail(typeName->line, {targetPath, type->name},
             "a second override of " + type->name +
                 " on this object of the instance; write its fields in one");
        continue;
      }
      // An override without a matching component falls through to creation, so an instance can
      // also gain components its template lacks.
      Component* c = overriding ? existing(*target, *type) : nullptr;
      if (!c) {
        std::unique_ptr<Object> made = type->create();
        c = &target->addComponent(
            std::unique_ptr<Component>(static_cast<Component*>(made.release())));
      }
      if (const JsonValue* enabled = entry.get("enabled")) {
        if (enabled->isBool())
          c->setEnabled(enabled->boolean);
        else
          fail(enabled->line, {targetPath, type->name + ".enabled"},
               std::string("expected a bool, found ") + enabled->describe());
      }
      // "path" is held back just for an instance. On an ordinary object it may be a field of the
      // component, and if it is not, readFields reports it as unknown.
      if (overriding)
        readFields(*c, *type, entry, targetPath, {"type", "enabled", "path"});
      else
        readFields(*c, *type, entry, path, {"type", "enabled"});
    }
  }

  // A prefab instance's override of a component the template already has.
  static Component* existing(GameObject& object, const TypeInfo& type) {
    // Types are compared by the address of their TypeInfo, so a derived type does not match its
    // base. If the object has several components of the type, the first is the one overridden.
    for (const auto& c : object.components()) {
      if (&c->type() == &type)
        return c.get();
    }
    return nullptr;
  }

  // Takes a whole number from 0 to 31 or a layer name known to the project. A result of -1 means
  // the fault has been reported, so a caller must not report it again.
  int readLayer(const JsonValue& v, const Place& at) {
    if (v.isNumber() && v.integral && v.integer >= 0 && v.integer < 32)
      return int(v.integer);
    if (v.isString()) {
      int index = env_.project.layerIndex(v.string);
      if (index >= 0)
        return index;
      fail(v.line, at, "\"" + v.string + "\" is not a layer of the project");
      return -1;
    }
    fail(v.line, at, std::string("expected a layer name or 0..31, found ") + v.describe());
    return -1;
  }

  bool readNumbers(const JsonValue& v, const Place& at, float* out, std::size_t minCount,
                   std::size_t maxCount, const char* shape) {
    // The count is tested before anything is written, so `out` needs room for maxCount floats and
    // no more. After a false result some of them may have been written, which is why readVec3
    // reads into an array of its own.
    bool ok = v.isArray() && v.items.size() >= minCount && v.items.size() <= maxCount;
    // Finite as a float: 1e300 is a finite double and an infinite float.
    for (std::size_t i = 0; ok && i < v.items.size(); ++i) {
      // Converted first, because the finiteness test has to see the float that will be stored. An
      // item that is not a number fails on the next line, whatever was written here.
      out[i] = float(v.items[i].number);
      ok = v.items[i].isNumber() && std::isfinite(out[i]);
    }
    if (!ok)
      fail(v.line, at, std::string("expected ") + shape + ", found " + v.describe());
    return ok;
  }

  bool readVec3(const JsonValue& v, const Place& at, Vec3& out) {
    float c[3];
    if (!readNumbers(v, at, c, 3, 3, "[x, y, z]"))
      return false;
    out = {c[0], c[1], c[2]};
    return true;
  }

  void readField(Object& target, const FieldInfo& f, const JsonValue& v, const Place& at) {
    if (f.kind == FieldKind::List && v.isArray()) {
      for (std::size_t i = 0; i < v.items.size(); ++i)
        record(at.path, at.field + "[" + std::to_string(i) + "]", v.items[i].line);
    }
    // readFieldValue calls back into reference(), which has no place argument of its own and takes
    // it from here. The pointer is valid just during that call, so it is cleared straight after.
    reading_ = &at;
    std::vector<FieldFault> faults;
    readFieldValue(target, f, v, *this, faults);
    reading_ = nullptr;
    // Faults carry a list index, not a place, so the element is added to the field name here.
    for (const FieldFault& fault : faults)
      fail(fault.line, {at.path, elementName(at.field, fault.index)}, fault.message);
  }

  // Index 2 of "Type.items" gives "Type.items[2]"; a negative index gives the field name
  // unchanged.
  static std::string elementName(const std::string& field, long long index) {
    return index < 0 ? field : field + "[" + std::to_string(index) + "]";
  }

  // ---- FieldResolver: paths and prefabs wait for the whole tree

  const ProjectSettings* project() const override { return &env_.project; }

  // Looked up at once instead of being queued: loadSharedContent creates the assets before it
  // reads the fields of any component or asset.
  Asset* asset(std::string_view name, const TypeInfo& type) const override {
    return env_.assets.find(name, type);
  }

  // Accepts a reference without looking for its target, which may not be built yet; a missing
  // target comes up when the queue is resolved. With `bind` false it tests the request and queues
  // nothing.
  bool reference(const ReferenceRequest& r, bool bind, std::string& error) override {
    if (mode_ == Mode::Asset && r.value.isString()) {
      error = "an asset cannot refer to a scene object";
      return false;
    }
    if (bind)
      pending_.push_back({&r.owner, &r.field, r.kind, r.index, &r.value, reading_->path,
                          elementName(reading_->field, r.index)});
    return true;
  }

  void bind(const Pending& p, GameObject* object, const Place& at) {
    std::string error;
    // The path or prefab name leads to an object, while the field may want something that belongs
    // to it. No match for the field's kind and type is a fault placed at the reference.
    Object* target = referenceTarget(*object, p.kind, p.field->target(), error);
    if (!target) {
      fail(p.value->line, at, error);
      return;
    }
    // Found again by its place: the list may have been written since.
    if (RefBase* slot = referenceSlot(*p.owner, *p.field, p.index))
      slot->assign(target);
  }

  const LoadEnvironment& env_;
  Mode mode_;
  std::string file_;
  ContentErrors& errors_;
  PrefabLookup instanceOf_;
  // Holds the objects written in the file, with instance roots but without the copies below them;
  // lookup reaches those through the root.
  std::unordered_map<std::string, GameObject*> paths_;
  std::unordered_set<const GameObject*> instances_;
  std::vector<Pending> pending_;
  const Place* reading_ = nullptr;
  // Running total for the file, with the copies inside instances counted in.
  std::size_t objects_ = 0;
  bool full_ = false;
};

// Counts objects as written, an instance as one however large its template is. A root with two
// children gives 3. buildScene uses the sum as the end point of its progress.
std::size_t countObjects(const JsonValue& list) {
  std::size_t n = 0;
  for (const JsonValue& o : list.items) {
    ++n;
    if (const JsonValue* children = o.get("children"))
      n += countObjects(*children);
  }
  return n;
}

}  // namespace

std::unique_ptr<Scene> buildScene(const LoadEnvironment& env, std::string_view text,
                                  const std::string& file, const std::string& name, int buildIndex,
                                  ContentErrors& errors,
                                  const std::function<void(float)>& progress) {
  // The list may already hold faults of other files, so success is judged by whether it grew.
  std::size_t before = errors.size();
  auto report = [&](float f) {
    if (progress)
      progress(f);
  };
  JsonValue root;
  if (!parseJson(text, file, root, errors))
    return nullptr;
  report(0.2f);
  if (!root.isObject()) {
    errors.push_back({file, "", "", root.line, "expected {\"scene\": NAME, \"objects\": [...]}"});
    return nullptr;
  }
  if (env.lines)
    env.lines->add(file, "", "", root.line);
  auto scene = std::make_unique<Scene>(name, buildIndex);
  Reader reader(env, Reader::Mode::Scene, file, errors,
                [&env](std::string_view prefab, std::string& why) -> const GameObject* {
                  const GameObject* t = env.assets.prefab(prefab);
                  if (!t)
                    why = "no prefab \"" + std::string(prefab) + "\"";
                  return t;
                });
  const JsonValue* objects = root.get("objects");
  // Taken before building starts, since the share of finished objects needs the full count. A
  // value that is not a list gives 0 here and is reported by buildObjects.
  std::size_t total = objects && objects->isArray() ? countObjects(*objects) : 0;
  std::size_t built = 0;
  reader.objectBuilt = [&] {
    // Every 64 objects: progress is polled once a frame, not per object.
    if (++built % 64 == 0)
      report(0.2f + 0.6f * float(built) / float(total));
  };
  // Keys are handled in file order and none is required; what is reported is a key that is unknown
  // or holds a bad value.
  for (const auto& [key, value] : root.members) {
    if (key == "scene") {
      if (!value.isString() || value.string != name)
        errors.push_back(
            {file, "", key, value.line,
             "the file names its scene " + value.dump() + ", the build list \"" + name + "\""});
    } else if (key == "settings") {
      readRenderSettings(value, file, scene->renderSettings, errors);
    } else if (key == "objects") {
      reader.buildObjects(value, *scene, nullptr, "", 0);
    } else {
      errors.push_back({file, "", key, value.line, "unknown scene key"});
    }
  }
  // Both kinds of reference wait until the loop is done, because an object early in the file may
  // name a later one.
  reader.resolvePaths();
  reader.resolvePrefabs([&env](std::string_view n) { return env.assets.prefab(n); });
  report(0.85f);
  // Faults do not cut the reading short, so the scene may be complete or partly built here; with a
  // new fault it is dropped as a whole.
  if (errors.size() != before)
    return nullptr;
  return scene;
}

namespace {

// Builds prefab templates on demand, so an instance inside one prefab finds
// the other already complete, and a prefab that contains itself is caught.
class PrefabLibrary {
 public:
  // Keeps pointers to the files, so the vector must outlive the library. Of two files with the
  // same name, the later one is used.
  PrefabLibrary(const LoadEnvironment& env, const std::vector<ContentFile>& files,
                AssetStore& store, ContentErrors& errors)
      : env_(env), store_(store), errors_(errors) {
    for (const ContentFile& f : files)
      files_[f.name] = &f;
  }

  // Goes through the prefabs by name; those already built as part of an earlier one are found in
  // done_. `why` is dropped because build has put the actual faults in the error list.
  void loadAll() {
    for (const auto& [name, file] : files_) {
      std::string why;
      ensure(name, why);
    }
    // A separate pass, so two prefabs may refer to each other. Such a reference points at a
    // template and is not an instance, so it does not count as containing itself.
    for (auto& reader : readers_)
      reader->resolvePrefabs([this](std::string_view n) -> const GameObject* {
        auto it = done_.find(std::string(n));
        return it == done_.end() ? nullptr : it->second;
      });
  }

  // Returns the finished template or builds it now. A name moves from building_ to done_ or
  // refused_, so a prefab with faults is read once and its faults are listed once, however many
  // others use it.
  const GameObject* ensure(std::string_view nameView, std::string& why) {
    std::string name(nameView);
    if (auto it = done_.find(name); it != done_.end())
      return it->second;
    if (refused_.count(name)) {
      why = "the prefab \"" + name + "\" has errors";
      return nullptr;
    }
    // If A instances B and B instances A, building A starts B, which asks for A while A is still
    // in building_. The fault lands in B; B is refused, and then A is as well.
    if (building_.count(name)) {
      why = "the prefab \"" + name + "\" contains itself";
      return nullptr;
    }
    // Each link of a chain is built inside the one before it, on the stack.
    if (building_.size() >= std::size_t(kMaxPrefabNesting)) {
      // The name is not put in refused_, because the limit concerns this chain and not the prefab:
      // asked for by itself, it may still build.
      why = "prefabs nest deeper than " + std::to_string(kMaxPrefabNesting) + " levels here";
      return nullptr;
    }
    auto file = files_.find(name);
    if (file == files_.end()) {
      why = "no prefab \"" + name + "\"";
      return nullptr;
    }
    building_.insert(name);
    GameObject* root = build(*file->second);
    building_.erase(name);
    if (!root) {
      refused_.insert(name);
      why = "the prefab \"" + name + "\" has errors";
      return nullptr;
    }
    done_[name] = root;
    return root;
  }

 private:
  GameObject* build(const ContentFile& f) {
    // Faults of prefabs built along the way land in the same list, so a prefab that instances a
    // faulty one is refused too.
    std::size_t before = errors_.size();
    auto doc = std::make_unique<JsonValue>();
    if (!parseJson(f.text, f.file, *doc, errors_))
      return nullptr;
    auto reader = std::make_unique<Reader>(
        env_, Reader::Mode::Prefab, f.file, errors_,
        [this](std::string_view n, std::string& why) { return ensure(n, why); });
    // Built in a scratch scene, then handed out as a template outside every scene.
    Scene scratch("prefab " + f.name);
    // The file's name serves as the object's name when the file gives none.
    GameObject* root = reader->buildObject(*doc, scratch, nullptr, "", 1, f.name);
    if (root)
      reader->resolvePaths();
    if (!root || errors_.size() != before)
      return nullptr;
    std::size_t objects = measure(*root).objects;
    // Objects copied from nested prefabs count again for each template that holds them. The total
    // grows just for accepted templates: with 200000 held, one of 70000 passes the bound of 262144
    // and is refused, while a later one of 50000 still fits.
    if (templateObjects_ + objects > kMaxSceneObjects) {
      errors_.push_back(
          {f.file, "", "", doc->line,
           "the prefabs together hold more than " + std::to_string(kMaxSceneObjects) + " objects"});
      return nullptr;
    }
    templateObjects_ += objects;
    // Ownership goes from the scratch scene to the store, while the object keeps its address;
    // `root` stays usable for done_. A refused tree stays in the scratch scene and goes with it.
    std::unique_ptr<GameObject> owned = scratch.releaseRoot(*root);
    store_.addPrefab(f.name, std::move(owned));
    // The document sits behind a pointer, so the queued references stay valid when docs_ grows.
    docs_.push_back(std::move(doc));
    readers_.push_back(std::move(reader));
    return root;
  }

  const LoadEnvironment& env_;
  AssetStore& store_;
  ContentErrors& errors_;
  std::map<std::string, const ContentFile*> files_;
  std::unordered_map<std::string, GameObject*> done_;
  std::set<std::string> building_;
  std::set<std::string> refused_;
  std::size_t templateObjects_ = 0;
  // Kept until the prefab references are bound: those point into them.
  std::vector<std::unique_ptr<JsonValue>> docs_;
  std::vector<std::unique_ptr<Reader>> readers_;
};

// Links a created asset to the JSON its fields are read from later. The value belongs to one of
// the documents in loadSharedContent.
struct AssetEntry {
  Asset* asset;
  const JsonValue* value;
};

// Creates the assets with a name and nothing else. Their fields wait, since they may name assets
// from later files or prefabs that are not built yet. A bad entry is reported and left out of
// `out`, so its fields are not read.
void createAssets(const LoadEnvironment& env, const ContentFile& f, JsonValue& doc,
                  AssetStore& store, std::set<std::string>& names, std::vector<AssetEntry>& out,
                  ContentErrors& errors) {
  if (!parseJson(f.text, f.file, doc, errors))
    return;
  const JsonValue* list = doc.get("assets");
  if (!list || !list->isArray()) {
    errors.push_back({f.file, "", "assets", doc.line, "expected {\"assets\": [ASSET, ...]}"});
    return;
  }
  for (const JsonValue& entry : list->items) {
    const JsonValue* type = entry.get("type");
    const JsonValue* name = entry.get("name");
    if (!type || !type->isString() || !name || !name->isString() || name->string.empty()) {
      errors.push_back(
          {f.file, "", "", entry.line, "an asset needs \"type\": TYPE and \"name\": NAME"});
      continue;
    }
    const TypeInfo* t = env.registry.find(type->string);
    if (!t || !t->isAsset || !t->create) {
      errors.push_back({f.file, name->string, "type", type->line,
                        !t ? "unknown asset type \"" + type->string + "\""
                           : "\"" + type->string + "\" is not an asset type that can be created"});
      continue;
    }
    // The key joins type and name, so two assets may share a name if their types differ. `names`
    // spans the asset files of one load, which also catches duplicates between files.
    if (!names.insert(t->name + "\n" + name->string).second) {
      errors.push_back({f.file, name->string, "name", name->line,
                        "duplicate asset: another " + t->name + " has this name"});
      continue;
    }
    std::unique_ptr<Asset> asset(static_cast<Asset*>(t->create().release()));
    asset->name = name->string;
    out.push_back({&store.add(std::move(asset)), &entry});
  }
}

}  // namespace

bool loadSharedContent(const Registry& registry, const ProjectSettings& project,
                       const std::vector<ContentFile>& assetFiles,
                       const std::vector<ContentFile>& prefabFiles, AssetStore& store,
                       ContentErrors& errors, const std::filesystem::path& contentDir,
                       SourceLines* lines) {
  std::size_t before = errors.size();
  LoadEnvironment env{registry, project, store, lines};

  // Sized in advance and not grown afterwards: the entries hold pointers into these documents.
  std::vector<JsonValue> docs(assetFiles.size());
  std::vector<std::vector<AssetEntry>> entries(assetFiles.size());
  std::set<std::string> names;
  for (std::size_t i = 0; i < assetFiles.size(); ++i)
    createAssets(env, assetFiles[i], docs[i], store, names, entries[i], errors);

  // Prefabs come after the assets exist but before their fields are filled, because a component
  // needs just the asset's address.
  PrefabLibrary prefabs(env, prefabFiles, store, errors);
  prefabs.loadAll();

  // Assets and templates are all in the store by now, so each file's references can be resolved as
  // soon as its fields are read.
  for (std::size_t i = 0; i < assetFiles.size(); ++i) {
    Reader reader(env, Reader::Mode::Asset, assetFiles[i].file, errors,
                  [](std::string_view, std::string& why) -> const GameObject* {
                    why = "assets hold no objects";
                    return nullptr;
                  });
    for (const AssetEntry& e : entries[i])
      reader.readFields(*e.asset, e.asset->type(), *e.value, e.asset->name, {"type", "name"});
    reader.resolvePaths();
    reader.resolvePrefabs([&store](std::string_view n) { return store.prefab(n); });
  }
  // A pass of its own, so that readContent finds the fields of the assets filled and their
  // references resolved, whichever file they came from.
  for (std::size_t i = 0; i < assetFiles.size(); ++i) {
    for (const AssetEntry& e : entries[i])
      e.asset->readContent({contentDir, assetFiles[i].file, e.value->line}, errors);
  }
  // Prefabs read again: the versions they replace go unless still held.
  store.releaseReplacedPrefabs();
  return errors.size() == before;
}

}  // namespace qv
