#pragma once

#include <filesystem>
#include <string>

#include "platform/core/content_error.h"
#include "platform/core/ref.h"
#include "platform/core/registry.h"
#include "platform/core/type_macros.h"

namespace qv {

// Where an asset's own content is read from once its fields are filled.
struct AssetSource {
  std::filesystem::path contentDir;
  std::string file;  // the asset file, for messages
  int line = 0;      // the asset's entry in it
};

// Content shared by the scenes of a run: materials, sprites, meshes, clips,
// animator controllers and shared data objects. Created once per run, named
// in content, referenced by name from component fields.
class Asset : public Object {
 public:
  ~Asset() override = default;
  static const TypeInfo& staticType();
  virtual const TypeInfo& type() const { return staticType(); }
  static void reflect(TypeBuilder<Asset>&) {}

  // Reads what the asset holds beyond its fields (a controller's state
  // machine) when the content library has filled them, so its faults are
  // content errors of the load like any other.
  virtual void readContent(const AssetSource&, ContentErrors&) {}

  std::string name;
};

}  // namespace qv
