#pragma once
// A character from a glTF 2.0 file under content/ (.glb, or .gltf with its
// buffers and images beside it): one skinned mesh, its materials, its
// skeleton and its clips. The file is read when content loads, so a bad one
// is a content error of the load naming the file and the fault.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/core/asset.h"
#include "platform/render/image.h"

namespace qv {

struct SkinnedVertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
  std::uint8_t joints[4] = {0, 0, 0, 0};
  float weights[4] = {1, 0, 0, 0};
};

struct ModelMaterial {
  Color baseColor{1, 1, 1, 1};
  Color emissive{0, 0, 0, 1};
  // Empty where the file gives none.
  Image baseColorMap, normalMap, emissiveMap;
};

struct ModelPart {
  std::uint32_t firstIndex = 0, indexCount = 0;
  int material = -1;
};

struct ModelData {
  static constexpr int kMaxWeights = 4;
  std::vector<SkinnedVertex> vertices;
  std::vector<std::uint32_t> indices;  // counter-clockwise seen from outside
  std::vector<ModelPart> parts;
  std::vector<ModelMaterial> materials;
  Skeleton skeleton;
  std::vector<AnimationClip> clips;
  Vec3 restLow, restHigh;  // the mesh as bound

  // -1 when the file has no clip of that name.
  int clipIndex(std::string_view name) const;
};

// Reads a file the model names (a .gltf's buffers and images), relative to
// the model's own folder; false with the reason in `why`.
using ModelFileReader =
    std::function<bool(const std::string& uri, std::vector<std::uint8_t>& out, std::string& why)>;

// Fills `out` from the bytes of a .glb or .gltf. On a fault returns false
// with `error` saying what is wrong. glTF's right-handed axes are mirrored
// in x into the engine's left-handed ones, so the front (+z) stays the front.
bool readGltfModel(std::span<const std::uint8_t> bytes, const ModelFileReader& readFile,
                   ModelData& out, std::string& error);

class SkinnedModel : public Asset {
  QV_TYPE(SkinnedModel)
 public:
  SkinnedModel() = default;
  SkinnedModel(const SkinnedModel& other);

  // Under content/, e.g. "models/monster.glb".
  std::string file;

  void readContent(const AssetSource& source, ContentErrors& errors) override;
  // Reads `file` now (a model made in code); false with `error` set.
  bool load(const std::filesystem::path& contentDir, std::string& error);
  // Null until the file has been read.
  const ModelData* data() const { return data_.get(); }

 private:
  friend class ScenePass;
  std::shared_ptr<const ModelData> data_;
  int gpuSlot_ = -1;
};

}  // namespace qv
