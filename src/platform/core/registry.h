#pragma once
// Reflection: each component or asset type declares its fields and button
// actions once, under their exact names. The scene loader, button bindings,
// the headless runner, instantiate's reference remapping and the linter all
// read this one description.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/core/layer_mask.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace qv {

class Component;
class GameObject;
class Transform;
class Asset;
struct TypeInfo;

enum class FieldKind {
  Int,
  Float,
  Bool,
  String,
  Vec2,
  Vec3,
  Color,
  LayerMask,
  Object,     // Ref<GameObject>: a scene path, or {"prefab": NAME} for a template
  Transform,  // Ref<Transform>: a scene path
  Component,  // Ref<T> with T a component: a scene path, the component found on that object
  Asset,      // Ref<T> with T an asset: the asset's name
  List,
};

const char* fieldKindName(FieldKind kind);

// Type-erased access to a std::vector field. A list of bool packs its bits,
// so it has no element address: `at` is null and getBool/setBool serve.
struct ListAccess {
  std::size_t (*size)(const void* list) = nullptr;
  void (*resize)(void* list, std::size_t n) = nullptr;
  void* (*at)(void* list, std::size_t i) = nullptr;
  bool (*getBool)(const void* list, std::size_t i) = nullptr;
  void (*setBool)(void* list, std::size_t i, bool value) = nullptr;
};

// The values a number field may take, where content would otherwise break
// the game; the linter checks them. `above` keeps its bound out.
struct FieldRange {
  double low = 0;
  bool above = false;  // strictly greater than `low`
  bool bounded = false;
  double high = 0;  // with `bounded`: at most this

  bool admits(double v) const { return (above ? v > low : v >= low) && (!bounded || v <= high); }
  // "must be greater than 0", "must not be negative", "must be in [0, 1]".
  std::string rule() const;
};

struct FieldInfo {
  std::string name;
  // "m", "s", "degrees", ... where the number has one; empty otherwise.
  std::string unit;
  bool hasRange = false;
  FieldRange range;
  FieldKind kind = FieldKind::Int;
  // For lists: the kind of the elements (never List).
  FieldKind element = FieldKind::Int;
  // For component and asset references (or lists of them): the target type,
  // looked up late because a type may refer to itself.
  const TypeInfo& (*targetType)() = nullptr;
  const TypeInfo* target() const { return targetType ? &targetType() : nullptr; }
  ListAccess list{};
  std::function<void*(Object&)> address;

  FieldKind valueKind() const { return kind == FieldKind::List ? element : kind; }
  bool isReference() const;
};

struct ActionInfo {
  std::string name;
  std::function<void(Object&)> invoke;
};

enum Callback : unsigned {
  kAwake = 1 << 0,
  kOnEnable = 1 << 1,
  kStart = 1 << 2,
  kUpdate = 1 << 3,
  kFixedUpdate = 1 << 4,
  kLateUpdate = 1 << 5,
  kOnDisable = 1 << 6,
  kOnDestroy = 1 << 7,
};

struct TypeInfo {
  std::string name;
  // The source file that defines it, from the repository's root.
  std::string sourceFile;
  bool isAsset = false;
  int executionOrder = 0;
  unsigned callbacks = 0;
  const TypeInfo* base = nullptr;
  std::function<std::unique_ptr<Object>()> create;
  std::function<std::unique_ptr<Object>(const Object&)> clone;
  std::vector<FieldInfo> fields;
  std::vector<ActionInfo> actions;

  const FieldInfo* field(std::string_view fieldName) const;
  const ActionInfo* action(std::string_view actionName) const;
  // True when this type is `other` or derives from it through registered bases.
  bool isA(const TypeInfo& other) const;
};

// Points every object, transform and component reference field of `target`
// that names a key of `copies` at its value; asset references stay. Used
// after a deep copy so references inside the copied tree follow it.
void remapReferences(Object& target, const TypeInfo& type,
                     const std::unordered_map<const Object*, Object*>& copies);

namespace detail {

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
  using Element = T;
};

template <class M>
void describeValue(FieldKind& kind, const TypeInfo& (*&target)()) {
  if constexpr (std::is_same_v<M, int>) {
    kind = FieldKind::Int;
  } else if constexpr (std::is_same_v<M, float>) {
    kind = FieldKind::Float;
  } else if constexpr (std::is_same_v<M, bool>) {
    kind = FieldKind::Bool;
  } else if constexpr (std::is_same_v<M, std::string>) {
    kind = FieldKind::String;
  } else if constexpr (std::is_same_v<M, Vec2>) {
    kind = FieldKind::Vec2;
  } else if constexpr (std::is_same_v<M, Vec3>) {
    kind = FieldKind::Vec3;
  } else if constexpr (std::is_same_v<M, Color>) {
    kind = FieldKind::Color;
  } else if constexpr (std::is_same_v<M, LayerMask>) {
    kind = FieldKind::LayerMask;
  } else if constexpr (IsRef<M>::value) {
    using T = typename IsRef<M>::Target;
    if constexpr (std::is_same_v<T, GameObject>) {
      kind = FieldKind::Object;
    } else if constexpr (std::is_same_v<T, Transform>) {
      kind = FieldKind::Transform;
    } else if constexpr (std::is_base_of_v<Asset, T>) {
      kind = FieldKind::Asset;
      target = &T::staticType;
    } else {
      static_assert(std::is_base_of_v<Component, T>, "unsupported reference field");
      kind = FieldKind::Component;
      target = &T::staticType;
    }
  } else {
    static_assert(sizeof(M) == 0, "unsupported field type");
  }
}

}  // namespace detail

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class M>
  TypeBuilder& field(std::string name, M T::*member) {
    FieldInfo f;
    f.name = std::move(name);
    if constexpr (detail::IsVector<M>::value) {
      using E = typename detail::IsVector<M>::Element;
      f.kind = FieldKind::List;
      detail::describeValue<E>(f.element, f.targetType);
      f.list.size = [](const void* l) { return static_cast<const M*>(l)->size(); };
      f.list.resize = [](void* l, std::size_t n) { static_cast<M*>(l)->resize(n); };
      if constexpr (std::is_same_v<E, bool>) {
        f.list.getBool = [](const void* l, std::size_t i) -> bool {
          return (*static_cast<const M*>(l))[i];
        };
        f.list.setBool = [](void* l, std::size_t i, bool v) { (*static_cast<M*>(l))[i] = v; };
      } else {
        f.list.at = [](void* l, std::size_t i) -> void* { return &(*static_cast<M*>(l))[i]; };
      }
    } else {
      detail::describeValue<M>(f.kind, f.targetType);
    }
    f.address = [member](Object& o) -> void* { return &(static_cast<T&>(o).*member); };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // The unit and range of the field registered last.
  TypeBuilder& unit(std::string unit) {
    info_.fields.back().unit = std::move(unit);
    return *this;
  }
  TypeBuilder& atLeast(double low) { return withRange({low, false, false, 0}); }
  TypeBuilder& above(double low) { return withRange({low, true, false, 0}); }
  TypeBuilder& within(double low, double high) { return withRange({low, false, true, high}); }

  TypeBuilder& action(std::string name, void (T::*method)()) {
    info_.actions.push_back(
        {std::move(name), [method](Object& o) { (static_cast<T&>(o).*method)(); }});
    return *this;
  }

  // Lower numbers run first within each callback kind.
  TypeBuilder& executionOrder(int order) {
    info_.executionOrder = order;
    return *this;
  }

 private:
  TypeBuilder& withRange(FieldRange range) {
    info_.fields.back().hasRange = true;
    info_.fields.back().range = range;
    return *this;
  }

  TypeInfo& info_;
};

// The set of types a run can create by name.
class Registry {
 public:
  template <class T>
  void add() {
    add(T::staticType());
  }
  void add(const TypeInfo& type);

  const TypeInfo* find(std::string_view name) const;
  const std::vector<const TypeInfo*>& types() const { return types_; }

 private:
  std::vector<const TypeInfo*> types_;
  std::unordered_map<std::string, const TypeInfo*> byName_;
};

}  // namespace qv
