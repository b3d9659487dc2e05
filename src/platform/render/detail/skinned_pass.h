#pragma once

#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/render_settings.h"
#include "platform/render/detail/gl_api.h"
#include "platform/render/detail/lit_shading.h"
#include "platform/render/detail/shader_program.h"
#include "platform/render/matrix.h"
#include "platform/render/renderer.h"

namespace qv {

class Run;
class SkinnedMeshRenderer;
struct ModelData;

// Skinned characters, one draw per part of each: the vertex stage blends up
// to four joint matrices a vertex from a uniform array of up to 64 joints;
// the fragment stage is the lit shader with normal and emissive maps.
class SkinnedPass {
 public:
  SkinnedPass(const GlApi& gl, const RenderOptions& options);
  ~SkinnedPass();
  bool ready(std::string& error) const;

  // What the scene pass has set up for the frame.
  struct Frame : LitFrame {
    Vec3 forward;
    int fogMode = 0;
    bool spots = false;
    int lightCount = 0;
    float cullBeyond = 0;
  };
  void draw(Run& run, std::span<SkinnedMeshRenderer* const> renderers, const Frame& frame,
            RenderStats& stats);

 private:
  struct GpuPart {
    GLsizei first = 0, count = 0;
    int material = -1;
  };
  struct GpuMaterial {
    Color color{1, 1, 1, 1}, emission{0, 0, 0, 1};
    GLuint baseColor = 0, normal = 0, emissive = 0;
  };
  struct GpuModel {
    GLuint vao = 0, vertices = 0, indices = 0;
    std::vector<GpuPart> parts;
    std::vector<GpuMaterial> materials;
  };
  struct Program : LitUniforms {
    ShaderProgram program;
    GLint uModel, uJoints, uLights, uNormalMap, uEmissiveMap;
  };
  static constexpr int kPrograms = 6;
  bool buildPrograms();
  const GpuModel& model(const ModelData& data);
  GLuint upload(const struct Image& image, GLuint fallback);
  void setFrame(const Program& p, const Frame& frame);

  const GlApi& gl_;
  std::string error_;
  Program programs_[kPrograms];
  GLuint white_ = 0, flatNormal_ = 0;
  std::unordered_map<const ModelData*, GpuModel> models_;
};

}  // namespace qv
