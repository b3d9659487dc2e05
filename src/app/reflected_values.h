#pragma once
// Reading and writing any registered field of a live component as text, for
// the runner's watches and `set` commands. Values are written the way scene
// files write them, so what a watch prints can be pasted into a scene or a
// `set` and reads back exactly.

#include <string>
#include <string_view>

#include "platform/core/run.h"
#include "platform/scene/project_settings.h"

namespace qv {

// The object at a scene path of the active scene, inactive ones included
// (a watch or a `set` may target what the game has switched off).
GameObject* findIncludingInactive(Run& run, std::string_view path);

// The first live component of `object` that is a `type` (a registered name).
Component* findComponent(const GameObject& object, const TypeInfo& type);

// A float in the fewest digits that read back as the same float.
void appendShortest(std::string& out, float value);
void appendVec(std::string& out, std::initializer_list<float> components);

// The field's value as JSON: numbers in their shortest exact form, vectors
// as lists, references as the scene path (or asset name, or {"prefab": N}),
// a missing reference as null, a layer mask as its layer names when
// `project` is given. `index` >= 0 picks one element of a list.
struct FieldValueText {
  std::string json;
  std::string error;  // set when `index` is past the end or the field is no list
};
FieldValueText fieldToJson(Object& target, const FieldInfo& field, const ProjectSettings* project,
                           long long index = -1);

// Sets the field from `text`, written as in a scene file (`2.5`, `true`,
// `[1, 8]`, `"角色/空"`); a bare word is taken as a string, a path or an asset
// name. References are looked up in the run's active scene and assets.
// False with `error` when the text does not fit the field; the field is then
// left as it was.
bool assignField(Run& run, Object& target, const FieldInfo& field, std::string_view text,
                 const ProjectSettings* project, std::string& error);

}  // namespace qv
