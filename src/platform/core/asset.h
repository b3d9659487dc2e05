#pragma once

#include <string>

#include "platform/core/ref.h"
#include "platform/core/registry.h"
#include "platform/core/type_macros.h"

namespace qv {

// Content shared by the scenes of a run: materials, sprites, meshes, clips,
// animator controllers and shared data objects. Created once per run, named
// in content, referenced by name from component fields.
class Asset : public Object {
 public:
  ~Asset() override = default;
  static const TypeInfo& staticType();
  virtual const TypeInfo& type() const { return staticType(); }
  static void reflect(TypeBuilder<Asset>&) {}

  std::string name;
};

}  // namespace qv
