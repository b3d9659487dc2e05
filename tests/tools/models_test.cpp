// The committed models are what the tool writes, and every mesh the content
// names is a sane, finite model of a real-sized thing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game_registry.h"
#include "models.h"
#include "obj_writer.h"
#include "platform/core/content_files.h"
#include "platform/render/mesh.h"
#include "platform/scene/content_library.h"

namespace {

const std::filesystem::path kContent = QV_SOURCE_DIR "/content";

TEST(ModelsTest, CommittedMeshesAreWhatTheToolWrites) {
  // Built twice in one process, so a model that depends on leftover state or chance differs
  // between the two.
  const std::vector<models::Model> first = models::allModels(), second = models::allModels();
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    const models::Model& m = first[i];
    // The writer gets the bare name: "box.obj" gives "box".
    std::string stem = std::filesystem::path(m.file).stem().string();
    std::string text = models::objText(stem, m.mesh);
    // Comparing inside EXPECT_TRUE keeps a failure from printing two whole model files.
    EXPECT_TRUE(text == models::objText(stem, second[i].mesh)) << m.file << " differs between runs";
    std::string committed, error;
    ASSERT_TRUE(qv::readContentFile(kContent, "meshes/" + m.file, committed, &error))
        << m.file << ": " << error;
    // An exact match of the text, so a change in number format or vertex order also makes the
    // committed file stale.
    EXPECT_TRUE(committed == text) << m.file << " is stale: run quorvale-models content/meshes";
  }
}

TEST(ModelsTest, EveryMeshAssetParsesFiniteAndRealSized) {
  qv::ContentLibrary content;
  qv::ContentErrors errors;
  ASSERT_TRUE(content.open(kContent, errors));
  qv::AssetStore store;
  content.loadShared(qv::gameRegistry(), store, errors);
  int meshes = 0;
  for (const auto& asset : store.all()) {
    const auto* mesh = dynamic_cast<const qv::Mesh*>(asset.get());
    if (!mesh)
      continue;
    ++meshes;
    SCOPED_TRACE(mesh->name + " (" + mesh->file + ")");
    std::string text, error;
    ASSERT_TRUE(qv::readContentFile(kContent, mesh->file, text, &error)) << error;
    qv::MeshData data;
    ASSERT_TRUE(qv::parseObj(text, data, error)) << error;
    // The bounds start inside out, low at 1e9 and high at -1e9, so the first vertex replaces both.
    qv::Vec3 low{1e9f, 1e9f, 1e9f}, high = low * -1.0f;
    for (const qv::Vertex& v : data.vertices) {
      const float values[] = {v.position.x, v.position.y, v.position.z, v.normal.x,
                              v.normal.y,   v.normal.z,   v.uv.x,       v.uv.y};
      // Checked before the bounds are used: a NaN compares false with everything and could slip
      // through min and max unseen.
      for (float f : values)
        ASSERT_TRUE(std::isfinite(f));
      ASSERT_NEAR(v.normal.magnitude(), 1.0f, 1e-3f) << "every corner has a normal";
      low = {std::min(low.x, v.position.x), std::min(low.y, v.position.y),
             std::min(low.z, v.position.z)};
      high = {std::max(high.x, v.position.x), std::max(high.y, v.position.y),
              std::max(high.z, v.position.z)};
    }
    // Normals that point out: the enclosed volume counts positive in a
    // right-handed file, negative once mirrored into our left-handed world.
    float volume = 0;
    // Adds up the signed volumes of the tetrahedra between the origin and each triangle. Corners
    // (1,0,0), (0,1,0), (0,0,1) in that order give 1/6, and swapping two of them gives -1/6. For a
    // closed mesh the sum does not depend on where the origin lies.
    for (std::size_t i = 0; i + 2 < data.indices.size(); i += 3) {
      const qv::Vec3 a = data.vertices[data.indices[i]].position;
      const qv::Vec3 b = data.vertices[data.indices[i + 1]].position;
      const qv::Vec3 c = data.vertices[data.indices[i + 2]].position;
      volume += qv::dot(a, qv::cross(b, c)) / 6;
    }
    EXPECT_LT(volume, 0) << "the faces are turned inside out";
    qv::Vec3 size = high - low;
    // The limits apply to the longest side, so a thin or flat-lying thing passes as long as one
    // side is over a centimetre.
    float largest = std::max({size.x, size.y, size.z});
    EXPECT_GT(largest, 0.01f) << "a model is at least a centimetre across";
    EXPECT_LT(largest, 3.0f) << "and fits in a room";
    EXPECT_GT(std::min({size.x, size.y, size.z}), 0.0002f) << "and is not flat";
    // Centred on x and z: an object placed at a spot stands on it.
    EXPECT_NEAR(low.x + high.x, 0, 1e-3f);
    // Opposite bounds cancel when the model is centred: -0.2 and 0.2 add up to 0, while 0 and 0.4
    // would give 0.4.
    EXPECT_NEAR(low.z + high.z, 0, 1e-3f);
    // Resting on its base, or (a coin) centred.
    EXPECT_TRUE(std::abs(low.y) < 1e-4f || std::abs(low.y + high.y) < 1e-3f) << low.y;
  }
  // Keeps the test from passing on a library in which few or no meshes were found.
  EXPECT_GE(meshes, 10);
}

}  // namespace
