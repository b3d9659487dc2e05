// The glTF model reader on arbitrary bytes (.glb or .gltf): it builds a
// model or refuses, and a model it builds holds together: every index points
// at a vertex, every weighted joint is in the skeleton, every clip channel
// keys a joint and samples and poses without leaving its arrays.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/animation/clip_player.h"
#include "platform/render/skinned_model.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qv::ModelData model;
  std::string error;
  auto noFiles = [](const std::string&, std::vector<std::uint8_t>&, std::string& why) {
    why = "none";
    return false;
  };
  if (!qv::readGltfModel({data, size}, noFiles, model, error))
    return 0;
  std::size_t joints = model.skeleton.size();
  if (joints == 0 || joints > std::size_t(qv::Skeleton::kMaxJoints) ||
      model.skeleton.order.size() != joints || model.skeleton.inverseBind.size() != joints)
    std::abort();
  for (std::uint32_t i : model.indices) {
    if (i >= model.vertices.size())
      std::abort();
  }
  for (const qv::SkinnedVertex& v : model.vertices) {
    for (int k = 0; k < 4; ++k) {
      if (v.weights[k] > 0 && v.joints[k] >= joints)
        std::abort();
    }
  }
  for (const qv::ModelPart& p : model.parts) {
    if (std::size_t(p.firstIndex) + p.indexCount > model.indices.size() ||
        p.material >= int(model.materials.size()))
      std::abort();
  }
  for (const qv::AnimationClip& c : model.clips) {
    for (const qv::ClipChannel& ch : c.channels) {
      std::size_t width = ch.path == qv::ClipChannel::Path::Rotation ? 4 : 3;
      if (std::size_t(ch.joint) >= joints || ch.times.empty() ||
          ch.values.size() != ch.times.size() * width)
        std::abort();
    }
  }
  qv::ClipPlayer player;
  player.bind(model.skeleton, model.clips);
  std::vector<qv::Affine> skin(joints);
  for (std::size_t c = 0; c < model.clips.size() && c < 4; ++c) {
    player.play(int(c), true, 0.2f);
    player.advance(0.37f);
    player.evaluate(skin);
  }
  return 0;
}
