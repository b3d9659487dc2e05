#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/detail/gl_api.h"
#include "platform/render/detail/lit_shading.h"
#include "platform/render/detail/shader_program.h"
#include "platform/render/matrix.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"

namespace qv {

class Material;
class Run;
class SkinnedMeshRenderer;
class SkinnedPass;

// The lit 3D picture of one camera: meshes batched by (mesh, material) and
// drawn instanced after a depth-only pass of the large near ones, up to
// RenderOptions::maxLights lights, distance fog.
class ScenePass {
 public:
  ScenePass(const GlApi& gl, const RenderOptions& options);
  ~ScenePass();
  bool ready(std::string& error) const;

  // What this frame may spend, from the renderer's quality.
  struct Limits {
    int maxLights = 16;
    // Objects wholly farther than this are not drawn; 0 draws all.
    float cullBeyond = 0;
  };

  void draw(Run& run, const Camera& camera, std::span<MeshRenderer* const> renderers,
            std::span<Light* const> lights, const RenderSettings& settings, float aspect,
            const Limits& limits, RenderStats& stats,
            std::span<SkinnedMeshRenderer* const> skinned = {});
  // The camera basis of the last draw, for billboards.
  const Mat4& viewProjection() const { return viewProjection_; }

 private:
  struct GpuMesh {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei indexCount = 0;
    float radius = 0;
    Vec3 low, high;  // local bounds
  };
  struct MaterialSlot {
    const Material* material = nullptr;
    std::string textureName;
    GLuint texture = 0;
  };
  // Opaque: batch key (mesh, material) above, distance below, so batches
  // draw near to far and hidden pixels fail the depth test early.
  // Transparent: after every opaque one, far to near whatever the batch, so
  // each blends over what lies behind it.
  struct DrawItem {
    std::uint64_t order;
    std::uint32_t batch;  // transparent, mesh, material
    std::uint32_t index;
    bool occluder;
    std::uint32_t key() const { return batch; }
    friend bool operator<(DrawItem a, DrawItem b) { return a.order < b.order; }
  };

  int resolveMesh(Run& run, MeshRenderer& r);
  int meshSlot(Run& run, const std::string& name, const std::string& owner);
  int upload(const MeshData& data);
  int materialSlot(Run& run, const Material* m);
  GLuint texture(Run& run, const std::string& name, const std::string& owner);
  void gatherLights(std::span<Light* const> lights, Vec3 eye, double seconds, int maxLights);
  void appendLightList(const MeshRenderer& r);
  void bindInstances(const GpuMesh& mesh, std::size_t first);
  void drawDepth(RenderStats& stats);
  void drawBatches(std::size_t begin, std::size_t end, RenderStats& stats);

  const GlApi& gl_;
  RenderOptions options_;
  std::string error_;
  // The lit shader built for each case a frame or a material may need, so a
  // software rasteriser never runs (and pays for) the branches it skips:
  // textured or plain, no/linear/exponential fog, with or without spots.
  struct LitShader : LitUniforms {
    ShaderProgram program;
    // The frame whose camera, lights and fog it holds.
    unsigned frame = 0;
  };
  static constexpr int kLitShaders = 12;
  static int litShaderIndex(bool textured, int fogMode, bool spots) {
    return (textured ? 6 : 0) + fogMode * 2 + (spots ? 1 : 0);
  }
  bool buildLitShaders();
  LitShader& useLitShader(int index);
  void bindMaterial(const LitShader& shader, int slot);

  LitShader lit_[kLitShaders];
  // Characters draw after the opaque batches, before what blends over them.
  std::unique_ptr<SkinnedPass> skinned_;
  void drawSkinned(std::span<SkinnedMeshRenderer* const> skinned, Run& run, float cullBeyond,
                   RenderStats& stats);
  int current_ = -1;
  unsigned frame_ = 0;
  int fogMode_ = 0;
  bool spots_ = false;
  Vec3 eye_, forward_;
  RenderSettings look_;
  ShaderProgram depth_;
  GLint uDepthViewProjection_ = -1;
  GLuint instanceBuffer_ = 0;
  std::size_t instanceCapacity_ = 0;
  GLuint white_ = 0;

  std::vector<GpuMesh> meshes_;
  std::unordered_map<std::string, int> meshByName_;
  std::vector<MaterialSlot> materials_;
  std::unordered_map<std::string, GLuint> textures_;

  // Per-frame scratch, kept between frames so steady state allocates nothing.
  std::vector<DrawItem> items_;
  std::vector<float> instances_;
  std::vector<MeshRenderer*> visible_;
  std::vector<std::uint32_t> occluders_;  // positions in items_
  struct LightPick {
    float score;
    Light* light;
  };
  std::vector<LightPick> lightPicks_;
  std::vector<float> lightPos_, lightColor_, lightSpot_;
  int lightCount_ = 0;
  Mat4 viewProjection_;
};

}  // namespace qv
