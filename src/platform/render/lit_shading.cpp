/*
 * Helpers for drawing lit surfaces with GL: looking up and uploading uniforms, creating textures,
 * and the matrix work for culling and placement. setLitFrame writes through the locations that
 * find stores, so the lookup has to come first. frustumPlanes and worldBox give planes and boxes
 * in the same space, provided the matrices passed in start from and lead to world space.
 */
#include "platform/render/detail/lit_shading.h"

#include <cmath>

#include "platform/core/transform.h"
#include "platform/render/image.h"

namespace qv {

void LitUniforms::find(const ShaderProgram& p) {
  uViewProjection = p.uniform("uViewProjection");
  uCameraPos = p.uniform("uCameraPos");
  uAmbient = p.uniform("uAmbient");
  uFogColor = p.uniform("uFogColor");
  uFogParams = p.uniform("uFogParams");
  uLightPos = p.uniform("uLightPos");
  uLightColor = p.uniform("uLightColor");
  uLightSpot = p.uniform("uLightSpot");
  uColor = p.uniform("uColor");
  uEmission = p.uniform("uEmission");
  uTiling = p.uniform("uTiling");
  uWorldMapping = p.uniform("uWorldMapping");
  uTexture = p.uniform("uTexture");
}

// GL writes uniforms to the program in use, so the one that u was looked up in must be current.
void setLitFrame(const GlApi& gl, const LitUniforms& u, const LitFrame& f) {
  gl.UniformMatrix4fv(u.uViewProjection, 1, GL_FALSE, f.viewProjection.m);
  gl.Uniform3f(u.uCameraPos, f.eye.x, f.eye.y, f.eye.z);
  gl.Uniform3f(u.uAmbient, f.look.ambient.r, f.look.ambient.g, f.look.ambient.b);
  gl.Uniform3f(u.uFogColor, f.look.fogColor.r, f.look.fogColor.g, f.look.fogColor.b);
  gl.Uniform3f(u.uFogParams, f.look.fogStart, f.look.fogEnd, f.look.fogDensity);
  // Sends every slot however many lights are lit, so each array must hold four floats per slot.
  gl.Uniform4fv(u.uLightPos, kMaxShaderLights, f.lightPos);
  gl.Uniform4fv(u.uLightColor, kMaxShaderLights, f.lightColor);
  gl.Uniform4fv(u.uLightSpot, kMaxShaderLights, f.lightSpot);
  gl.Uniform1i(u.uTexture, 0);
}

GLuint solidTexture(const GlApi& gl, const std::uint8_t rgba[4]) {
  GLuint id = 0;
  gl.GenTextures(1, &id);
  gl.BindTexture(GL_TEXTURE_2D, id);
  gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // GL's default minifying filter wants mipmaps, and with level 0 alone the texture would be
  // incomplete.
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return id;
}

GLuint uploadTexture(const GlApi& gl, const Image& image) {
  GLuint id = 0;
  gl.GenTextures(1, &id);
  gl.BindTexture(GL_TEXTURE_2D, id);
  gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                image.rgba.data());
  // Builds the smaller levels from level 0, so it must follow the upload.
  gl.GenerateMipmap(GL_TEXTURE_2D);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  return id;
}

// A visible point has clip x, y and z between -w and w. Row 3 plus or minus row i turns each limit
// into a plane with a*x + b*y + c*z + d >= 0 inside; out[0] is w + x >= 0, the left side.
void frustumPlanes(const Mat4& m, Plane out[6]) {
  for (int i = 0; i < 3; ++i) {
    for (int sign = 0; sign < 2; ++sign) {
      float s = sign ? -1.0f : 1.0f;
      Plane p{m.at(3, 0) + s * m.at(i, 0), m.at(3, 1) + s * m.at(i, 1), m.at(3, 2) + s * m.at(i, 2),
              m.at(3, 3) + s * m.at(i, 3)};
      // Unit normals make the plane value a true distance.
      float len = std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
      out[i * 2 + sign] = {p.a / len, p.b / len, p.c / len, p.d / len};
    }
  }
}

void worldBox(const Mat4& m, Vec3 low, Vec3 high, Vec3& centre, Vec3& half) {
  Vec3 c = (low + high) * 0.5f, h = (high - low) * 0.5f;
  float out[3], ext[3];
  for (int row = 0; row < 3; ++row) {
    out[row] = m.at(row, 0) * c.x + m.at(row, 1) * c.y + m.at(row, 2) * c.z + m.at(row, 3);
    // Absolute values add up the reach of each axis: a half size of 1 turned 45 degrees about y
    // reaches 1.41 along x and z.
    ext[row] = std::fabs(m.at(row, 0)) * h.x + std::fabs(m.at(row, 1)) * h.y +
               std::fabs(m.at(row, 2)) * h.z;
  }
  centre = {out[0], out[1], out[2]};
  half = {ext[0], ext[1], ext[2]};
}

// Walks up to the root on every call; the parent goes on the left so that local applies first.
Mat4 worldMatrix(const Transform& t) {
  Mat4 local = Mat4::trs(t.localPosition(), t.localRotation(), t.localScale());
  return t.parent() ? worldMatrix(*t.parent()) * local : local;
}

}  // namespace qv
