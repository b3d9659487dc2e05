// The OBJ mesh reader on arbitrary text: it builds a mesh or refuses, and
// every index of a mesh it builds points at one of its vertices.
#include <cstdlib>
#include <string_view>

#include "platform/render/mesh.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  qv::MeshData mesh;
  std::string error;
  if (!qv::parseObj(text, mesh, error))
    return 0;
  for (std::uint32_t i : mesh.indices) {
    if (i >= mesh.vertices.size())
      std::abort();
  }
  (void)mesh.boundingRadius();
  return 0;
}
