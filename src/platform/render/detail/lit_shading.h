#pragma once

#include <cstdint>

#include "platform/core/render_settings.h"
#include "platform/render/detail/gl_api.h"
#include "platform/render/detail/shader_program.h"
#include "platform/render/matrix.h"

namespace qv {

class Transform;
struct Image;

// What the scene's objects and the skinned characters shade alike: one lit
// fragment stage, its uniforms, and the camera's view of the frame.
inline constexpr int kMaxShaderLights = 16;

// The lit fragment stage's source, below the variant's defines.
const char* litFragmentSource();

// The uniforms every program built on the lit fragment stage has.
struct LitUniforms {
  GLint uViewProjection = -1, uCameraPos = -1, uAmbient = -1, uFogColor = -1, uFogParams = -1,
        uLightPos = -1, uLightColor = -1, uLightSpot = -1, uColor = -1, uEmission = -1,
        uTiling = -1, uWorldMapping = -1, uTexture = -1;
  void find(const ShaderProgram& program);
};

// The camera, the look and the frame's lights, each light a vec4 of
// position and range, of colour, and of spot direction and cone.
struct LitFrame {
  Mat4 viewProjection;
  Vec3 eye;
  RenderSettings look;
  const float* lightPos = nullptr;
  const float* lightColor = nullptr;
  const float* lightSpot = nullptr;
};
void setLitFrame(const GlApi& gl, const LitUniforms& u, const LitFrame& frame);

// A texture of one colour, for a material without a map.
GLuint solidTexture(const GlApi& gl, const std::uint8_t rgba[4]);
// An image as a repeating, mipmapped texture.
GLuint uploadTexture(const GlApi& gl, const Image& image);

struct Plane {
  float a, b, c, d;
};
// The six planes of a view-projection's frustum, normals inwards.
void frustumPlanes(const Mat4& m, Plane out[6]);

// The world box of a local box under a transform, as a centre and half size.
void worldBox(const Mat4& m, Vec3 low, Vec3 high, Vec3& centre, Vec3& half);

Mat4 worldMatrix(const Transform& t);

}  // namespace qv
