/*
 * Answers questions about described types: lookup of fields and actions, ancestry, and the wording
 * of a field's kind and range. Lookups start at the type asked and climb its base links, so
 * inherited members are found and the nearest declaration wins. After a deep copy, remapReferences
 * walks the same descriptions to redirect references inside the copied tree. The registry holds
 * plain pointers, so a registered TypeInfo must outlive it.
 */
#include "platform/core/registry.h"

namespace qv {

const char* fieldKindName(FieldKind kind) {
  switch (kind) {
    case FieldKind::Int:
      return "int";
    case FieldKind::Float:
      return "float";
    case FieldKind::Bool:
      return "bool";
    case FieldKind::String:
      return "string";
    case FieldKind::Vec2:
      return "vector2";
    case FieldKind::Vec3:
      return "vector3";
    case FieldKind::Color:
      return "colour";
    case FieldKind::LayerMask:
      return "layer mask";
    case FieldKind::Object:
      return "object";
    case FieldKind::Transform:
      return "transform";
    case FieldKind::Component:
      return "component";
    case FieldKind::Asset:
      return "asset";
    case FieldKind::List:
      return "list";
  }
  return "?";
}

namespace {

std::string number(double v) {
  std::string s = std::to_string(v);
  // std::to_string prints six decimals, so 0.5 arrives as 0.500000 and leaves as 0.5. The decimal
  // point stops the stripping: 100 becomes "100." and then 100.
  s.erase(s.find_last_not_of('0') + 1);
  if (s.back() == '.')
    s.pop_back();
  return s;
}

}  // namespace

std::string FieldRange::rule() const {
  if (bounded)
    return "must be in [" + number(low) + ", " + number(high) + "]";
  if (above)
    return "must be greater than " + number(low);
  if (low == 0)
    return "must not be negative";
  return "must be at least " + number(low);
}

std::string sourceFileOf(const char* compiledPath) {
  // From the repository's root, whatever folder the compiler was run in.
  std::string path(compiledPath);
  for (const char* root : {"src/", "tests/", "bench/", "fuzz/", "tools/"}) {
    // The last match counts: /src/app/src/core/a.cpp gives src/core/a.cpp.
    std::size_t at = path.rfind(std::string("/") + root);
    if (path.rfind(root, 0) == 0)
      return path;
    if (at != std::string::npos)
      return path.substr(at + 1);
  }
  return path;
}

bool FieldInfo::isReference() const {
  FieldKind k = valueKind();
  return k == FieldKind::Object || k == FieldKind::Transform || k == FieldKind::Component ||
         k == FieldKind::Asset;
}

const FieldInfo* TypeInfo::field(std::string_view fieldName) const {
  for (const FieldInfo& f : fields) {
    if (f.name == fieldName)
      return &f;
  }
  return base ? base->field(fieldName) : nullptr;
}

const ActionInfo* TypeInfo::action(std::string_view actionName) const {
  for (const ActionInfo& a : actions) {
    if (a.name == actionName)
      return &a;
  }
  return base ? base->action(actionName) : nullptr;
}

bool TypeInfo::isA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base) {
    if (t == &other)
      return true;
  }
  return false;
}

void remapReferences(Object& target, const TypeInfo& type,
                     const std::unordered_map<const Object*, Object*>& copies) {
  auto remapOne = [&](RefBase& ref) {
    // A null reference, or one to something outside the copied tree, has no key here and is left
    // as it is.
    auto it = copies.find(ref.raw());
    if (it != copies.end())
      ref.assign(it->second);
  };
  for (const TypeInfo* t = &type; t; t = t->base) {
    for (const FieldInfo& f : t->fields) {
      if (!f.isReference() || f.valueKind() == FieldKind::Asset)
        continue;
      void* address = f.address(target);
      // The address of a list field is the vector itself, so its references are reached one by one
      // through the accessors.
      if (f.kind == FieldKind::List) {
        for (std::size_t i = 0, n = f.list.size(address); i < n; ++i)
          remapOne(*static_cast<RefBase*>(f.list.at(address, i)));
      } else {
        remapOne(*static_cast<RefBase*>(address));
      }
    }
  }
}

void Registry::add(const TypeInfo& type) {
  // The first type registered under a name wins; a repeat is ignored, which keeps types_ free of
  // duplicate names.
  if (byName_.emplace(type.name, &type).second)
    types_.push_back(&type);
}

const TypeInfo* Registry::find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

}  // namespace qv
