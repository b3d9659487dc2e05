#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/animation/particle_effect.h"
#include "platform/core/math.h"
#include "platform/render/detail/gl_api.h"
#include "platform/render/detail/shader_program.h"
#include "platform/render/matrix.h"
#include "platform/render/renderer.h"

namespace qv {

class Run;

struct Billboard {
  Vec3 position;
  float size = 0.1f;  // metres across
  Color color;
};

// Camera-facing quads, blended over the lit picture without writing depth:
// dust, sparks, the moth's glow.
class ParticlePass {
 public:
  explicit ParticlePass(const GlApi& gl);
  ~ParticlePass();
  bool ready(std::string& error) const;

  void draw(Run& run, const Camera& camera, const Mat4& viewProjection, RenderStats& stats);

  // The billboards of an effect at its elapsed time. Particles keep no state:
  // particle i leaves at i / rate along a direction hashed from i, so a frame
  // costs what is alive and a replay looks the same.
  static void emit(const ParticleEffect& effect, Vec3 origin, std::uint32_t seed,
                   std::vector<Billboard>& out);
  static constexpr int kMaxPerEffect = 512;

 private:
  void simulate(Run& run);

  const GlApi& gl_;
  std::string error_;
  ShaderProgram program_;
  GLint uViewProjection_, uRight_, uUp_;
  GLuint vao_ = 0, corners_ = 0, instances_ = 0;
  std::size_t capacity_ = 0;
  std::vector<Billboard> billboards_;
};

}  // namespace qv
