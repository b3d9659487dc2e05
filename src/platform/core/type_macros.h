#pragma once
// QV_TYPE(Class) inside a component or asset class declares its reflected
// type; QV_DEFINE_TYPE(Class, "exact name", Base) in its source file defines
// it from Class::reflect, the one place its fields and actions are listed.

#include <type_traits>

#include "platform/core/registry.h"

#define QV_TYPE(Class)                                 \
 public:                                               \
  static const ::qv::TypeInfo& staticType();           \
  const ::qv::TypeInfo& type() const override {        \
    return Class::staticType();                        \
  }                                                    \
  static void reflect(::qv::TypeBuilder<Class>& type); \
                                                       \
 private:

#define QV_DEFINE_TYPE(Class, exactName, Base)                                               \
  const ::qv::TypeInfo& Class::staticType() {                                                \
    static const ::qv::TypeInfo info = ::qv::makeTypeInfo<Class, Base>(exactName, __FILE__); \
    return info;                                                                             \
  }

namespace qv {

class Component;
class Asset;

template <class T>
unsigned overriddenCallbacks();

// `compiledPath` as the compiler named the file, made relative to the root.
std::string sourceFileOf(const char* compiledPath);

template <class T, class Base>
TypeInfo makeTypeInfo(const char* name, const char* file) {
  TypeInfo info;
  info.name = name;
  info.sourceFile = sourceFileOf(file);
  info.isAsset = std::is_base_of_v<Asset, T>;
  info.base = &Base::staticType();
  info.executionOrder = info.base->executionOrder;
  if constexpr (!std::is_abstract_v<T>) {
    if constexpr (std::is_default_constructible_v<T>) {
      info.create = [] { return std::unique_ptr<Object>(new T()); };
    }
    if constexpr (std::is_copy_constructible_v<T>) {
      info.clone = [](const Object& o) {
        return std::unique_ptr<Object>(new T(static_cast<const T&>(o)));
      };
    }
  }
  if constexpr (std::is_base_of_v<Component, T>)
    info.callbacks = overriddenCallbacks<T>();
  TypeBuilder<T> builder(info);
  T::reflect(builder);
  return info;
}

}  // namespace qv
