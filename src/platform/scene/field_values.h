#pragma once
// Any registered field read from and written to scene notation: the one
// reading shared by scene and prefab files, asset files, the input script's
// `set`, the watches, live reload and the component reference. What a watch
// prints can be pasted into a scene or a `set` and reads back exactly.
//
// A reference is handed to a resolver: the loader's keeps the place (the
// component, the field and the element) and binds it once the whole tree is
// built; the runner's looks it up in the live scene at once.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/json_value.h"
#include "platform/core/registry.h"
#include "platform/core/run.h"
#include "platform/scene/project_settings.h"

namespace qv {

// One reference value of a field: a scene path or {"prefab": NAME}.
struct ReferenceRequest {
  Object& owner;
  const FieldInfo& field;
  FieldKind kind;   // of the reference itself, never List
  long long index;  // the element of a list, -1 for the field itself
  const JsonValue& value;
};

class FieldResolver {
 public:
  virtual ~FieldResolver() = default;
  // Layer names of masks; null reads and writes layers by number only.
  virtual const ProjectSettings* project() const = 0;
  virtual Asset* asset(std::string_view name, const TypeInfo& type) const = 0;
  // Checks the reference; with `bind`, points its slot at the target now or
  // once the target exists. False with `error` when it cannot be taken.
  virtual bool reference(const ReferenceRequest& request, bool bind, std::string& error) = 0;
};

struct FieldFault {
  long long index = -1;  // the element at fault, -1 for the field
  int line = 0;
  std::string message;
};

// Reads `v` into the field. Every fault is appended; the field is written
// only when every part fits, and is otherwise left as it was.
bool readFieldValue(Object& target, const FieldInfo& field, const JsonValue& v,
                    FieldResolver& resolver, std::vector<FieldFault>& faults);

// The reference slot of a field, or of one element of a list of references;
// null past the end of the list.
RefBase* referenceSlot(Object& owner, const FieldInfo& field, long long index);

// What a reference of `kind` means on `object`: the object, its transform or
// its first component of type `target`. Null with `error` when it has none.
Object* referenceTarget(GameObject& object, FieldKind kind, const TypeInfo* target,
                        std::string& error);

// The field's value as JSON: numbers in their shortest exact form, vectors
// as lists, references as the scene path (or asset name, or {"prefab": N}),
// a missing reference as null, a layer mask as its layer names (numbers for
// layers without a name, or without `project`). `index` >= 0 picks one
// element of a list.
struct FieldValueText {
  std::string json;
  std::string error;  // set when `index` is past the end or the field is no list
};
FieldValueText fieldToJson(Object& target, const FieldInfo& field, const ProjectSettings* project,
                           long long index = -1);

// A float in the fewest digits that read back as the same float.
void appendShortest(std::string& out, float value);
void appendVec(std::string& out, std::initializer_list<float> components);

// ---- the live scene

// The object at a scene path of the active scene, inactive ones included
// (a watch or a `set` may target what the game has switched off).
GameObject* findIncludingInactive(Run& run, std::string_view path);

// The first live component of `object` that is a `type`.
Component* findComponent(const GameObject& object, const TypeInfo& type);

// Resolves paths in the run's active scene, assets and prefabs in its store.
class LiveResolver : public FieldResolver {
 public:
  LiveResolver(Run& run, const ProjectSettings* project) : run_(run), project_(project) {}
  const ProjectSettings* project() const override { return project_; }
  Asset* asset(std::string_view name, const TypeInfo& type) const override;
  bool reference(const ReferenceRequest& request, bool bind, std::string& error) override;

 private:
  Run& run_;
  const ProjectSettings* project_;
};

// Sets the field from `text`, written as in a scene file (`2.5`, `true`,
// `[1, 8]`, `"角色/空"`); a bare word is taken as a string, a path or an asset
// name. False with `error` when the text does not fit; the field is then
// left as it was.
bool assignField(Run& run, Object& target, const FieldInfo& field, std::string_view text,
                 const ProjectSettings* project, std::string& error);

}  // namespace qv
