/*
 * Draws skinned renderers with a lit shader that blends up to four joints per vertex. Construction
 * builds one program for each pairing of fog mode and spot lights; if one fails, the stored error
 * turns drawing off. Drawing culls each renderer by its posed box, uploads its model on first use,
 * then sends the joint rows and issues one call per part. Uploaded models are kept by the address
 * of their data until the pass is destroyed.
 */
#include "platform/render/detail/skinned_pass.h"

#include <algorithm>
#include <cmath>

#include "platform/core/run.h"
#include "platform/render/image.h"
#include "platform/render/skinned_mesh_renderer.h"

namespace qv {

namespace {

// Each joint is three rows of a 3x4 matrix: 64 joints fit GL ES 3.0's
// smallest vertex uniform budget (256 vectors) with room for the rest.
const char* kSkinnedVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 8) in vec4 aJoints;
layout(location = 9) in vec4 aWeights;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform vec4 uLights;
uniform vec4 uJoints[192];
flat out vec4 vLights;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
  ivec4 j = ivec4(aJoints) * 3;
  vec4 r0 = aWeights.x * uJoints[j.x] + aWeights.y * uJoints[j.y] +
            aWeights.z * uJoints[j.z] + aWeights.w * uJoints[j.w];
  vec4 r1 = aWeights.x * uJoints[j.x + 1] + aWeights.y * uJoints[j.y + 1] +
            aWeights.z * uJoints[j.z + 1] + aWeights.w * uJoints[j.w + 1];
  vec4 r2 = aWeights.x * uJoints[j.x + 2] + aWeights.y * uJoints[j.y + 2] +
            aWeights.z * uJoints[j.z + 2] + aWeights.w * uJoints[j.w + 2];
  vec4 p = vec4(aPosition, 1.0);
  vec3 local = vec3(dot(r0, p), dot(r1, p), dot(r2, p));
  vec3 normal = vec3(dot(r0.xyz, aNormal), dot(r1.xyz, aNormal), dot(r2.xyz, aNormal));
  vec4 world = uModel * vec4(local, 1.0);
  vWorld = world.xyz;
  mat3 m = mat3(uModel);
  mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
  vNormal = (dot(m[0], cofactor[0]) < 0.0 ? -1.0 : 1.0) * (cofactor * normal);
  vUv = aUv;
  vLights = uLights;
  gl_Position = uViewProjection * world;
}
)";

// Tests a box, given by centre and half extents, against six planes whose positive side is inside.
// `reach` is how far the box extends along the plane's normal. For the plane x >= 0 and a half
// width of 1, a centre at -0.5 stays and one at -1.5 is rejected. A box near a frustum corner may
// pass though it is outside, which costs a draw but loses nothing visible.
bool boxVisible(const Plane planes[6], Vec3 c, Vec3 h) {
  for (int i = 0; i < 6; ++i) {
    const Plane& p = planes[i];
    float reach = std::fabs(p.a) * h.x + std::fabs(p.b) * h.y + std::fabs(p.c) * h.z;
    if (p.a * c.x + p.b * c.y + p.c * c.z + p.d < -reach)
      return false;
  }
  return true;
}

// Fog modes 0 to 2 with spots off or on fill slots 0 to 5; fog 2 with spots gives 5. buildPrograms
// and draw must both index through this.
int programIndex(int fogMode, bool spots) {
  return fogMode * 2 + (spots ? 1 : 0);
}

}  // namespace

SkinnedPass::SkinnedPass(const GlApi& gl, const RenderOptions&) : gl_(gl) {
  const std::uint8_t white[4] = {255, 255, 255, 255};
  const std::uint8_t flat[4] = {128, 128, 255, 255};
  // Made before any model is uploaded, because materials that lack a map borrow these textures.
  white_ = solidTexture(gl, white);
  flatNormal_ = solidTexture(gl, flat);
  buildPrograms();
}

SkinnedPass::~SkinnedPass() {
  for (auto& [data, m] : models_) {
    gl_.DeleteVertexArrays(1, &m.vao);
    gl_.DeleteBuffers(1, &m.vertices);
    gl_.DeleteBuffers(1, &m.indices);
    for (GpuMaterial& mat : m.materials) {
      for (GLuint id : {mat.baseColor, mat.normal, mat.emissive}) {
        // Many materials may share the two fallback textures, so they are skipped here and deleted
        // once after the loop.
        if (id != white_ && id != flatNormal_)
          gl_.DeleteTextures(1, &id);
      }
    }
  }
  gl_.DeleteTextures(1, &white_);
  gl_.DeleteTextures(1, &flatNormal_);
}

bool SkinnedPass::ready(std::string& error) const {
  error = error_;
  return error_.empty();
}

bool SkinnedPass::buildPrograms() {
  for (int fog = 0; fog < 3; ++fog) {
    for (int spots = 0; spots < 2; ++spots) {
      // The defines come before the shared fragment source so that its conditionals see them. The
      // version line is put ahead of both when the program is compiled.
      std::string source = "#define QV_TEXTURED 1\n#define QV_MAPS 1\n#define QV_FOG " +
                           std::to_string(fog) + "\n#define QV_SPOTS " + std::to_string(spots) +
                           "\n" + litFragmentSource();
      Program& s = programs_[programIndex(fog, spots != 0)];
      // The fault goes straight into `error_`, which ready reports and draw checks.
      if (!s.program.build(gl_, "skinned shader", kSkinnedVertex, source.c_str(), error_))
        return false;
      const ShaderProgram& p = s.program;
      s.find(p);
      s.uModel = p.uniform("uModel");
      s.uJoints = p.uniform("uJoints");
      s.uLights = p.uniform("uLights");
      s.uNormalMap = p.uniform("uNormalMap");
      s.uEmissiveMap = p.uniform("uEmissiveMap");
    }
  }
  return true;
}

// An image without pixels yields the shared fallback, which the material does not own.
GLuint SkinnedPass::upload(const Image& image, GLuint fallback) {
  return image.rgba.empty() ? fallback : uploadTexture(gl_, image);
}

const SkinnedPass::GpuModel& SkinnedPass::model(const ModelData& data) {
  auto it = models_.find(&data);
  if (it != models_.end())
    return it->second;
  GpuModel m;
  gl_.GenVertexArrays(1, &m.vao);
  gl_.BindVertexArray(m.vao);
  gl_.GenBuffers(1, &m.vertices);
  gl_.BindBuffer(GL_ARRAY_BUFFER, m.vertices);
  gl_.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(SkinnedVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
  gl_.GenBuffers(1, &m.indices);
  // The vertex array records this binding, so it must be bound while the buffer is attached and
  // released only afterwards.
  gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
  gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * 4), data.indices.data(),
                 GL_STATIC_DRAW);
  auto attribute = [&](GLuint index, GLint size, GLenum type, std::size_t offset) {
    gl_.EnableVertexAttribArray(index);
    gl_.VertexAttribPointer(index, size, type, GL_FALSE, sizeof(SkinnedVertex),
                            reinterpret_cast<void*>(offset));
  };
  attribute(0, 3, GL_FLOAT, offsetof(SkinnedVertex, position));
  attribute(1, 3, GL_FLOAT, offsetof(SkinnedVertex, normal));
  attribute(2, 2, GL_FLOAT, offsetof(SkinnedVertex, uv));
  // Unnormalized, so joint 5 reaches the shader as 5.0 and selects rows 15 to 17.
  attribute(8, 4, GL_UNSIGNED_BYTE, offsetof(SkinnedVertex, joints));
  attribute(9, 4, GL_FLOAT, offsetof(SkinnedVertex, weights));
  gl_.BindVertexArray(0);
  for (const ModelMaterial& mm : data.materials) {
    GpuMaterial g;
    g.color = mm.baseColor;
    g.emission = mm.emissive;
    g.baseColor = upload(mm.baseColorMap, white_);
    g.normal = upload(mm.normalMap, flatNormal_);
    g.emissive = upload(mm.emissiveMap, white_);
    m.materials.push_back(g);
  }
  for (const ModelPart& p : data.parts)
    m.parts.push_back({GLsizei(p.firstIndex), GLsizei(p.indexCount), p.material});
  return models_.emplace(&data, std::move(m)).first->second;
}

// The program must already be in use, since uniform calls act on the current one. Units 1 and 2
// match the texture units draw binds the normal and emissive maps to.
void SkinnedPass::setFrame(const Program& s, const Frame& f) {
  setLitFrame(gl_, s, f);
  gl_.Uniform1i(s.uNormalMap, 1);
  gl_.Uniform1i(s.uEmissiveMap, 2);
  gl_.Uniform2f(s.uTiling, 1, 1);
  gl_.Uniform1f(s.uWorldMapping, 0);
  // Every light of the frame: the shader skips those out of range, and a
  // handful of characters does not pay for a list of their own.
  float words[3] = {0, 0, 0};
  int count = std::min(f.lightCount, kMaxShaderLights);
  for (int i = 0; i < count; ++i)
    words[i / 6] += float(i << (4 * (i % 6)));
  gl_.Uniform4f(s.uLights, words[0], words[1], words[2], float(count));
}

void SkinnedPass::draw(Run& run, std::span<SkinnedMeshRenderer* const> renderers,
                       const Frame& frame, RenderStats& stats) {
  if (!error_.empty() || renderers.empty())
    return;
  Plane planes[6];
  frustumPlanes(frame.viewProjection, planes);
  const Program& s = programs_[programIndex(frame.fogMode, frame.spots)];
  // Frame uniforms wait for the first renderer that survives culling, so a fully culled list
  // changes no GL state.
  bool frameSet = false;
  for (SkinnedMeshRenderer* r : renderers) {
    const ModelData* data = r->bound_;
    // Both checks matter: a renderer that lost its model may still hold its old skin, and taking
    // the front of an empty skin is undefined.
    if (!data || r->skin_.empty())
      continue;
    Mat4 world = worldMatrix(r->transform());
    Vec3 centre, half;
    worldBox(world, r->low_, r->high_, centre, half);
    if (!boxVisible(planes, centre, half))
      continue;
    // Subtracting the half diagonal gives a lower bound on the box's depth. With a limit of 100
    // and a half diagonal of 3, a centre 105 ahead is skipped (102) and one at 102 is drawn (99).
    // A limit of 0 or less turns the test off.
    if (frame.cullBeyond > 0 &&
        dot(centre - frame.eye, frame.forward) - half.magnitude() > frame.cullBeyond)
      continue;
    if (!frameSet) {
      s.program.use();
      setFrame(s, frame);
      frameSet = true;
    }
    // Fetched before the vertex array is bound, because a first upload leaves none bound.
    const GpuModel& m = model(*data);
    gl_.UniformMatrix4fv(s.uModel, 1, GL_FALSE, world.m);
    // Three vec4 rows per joint: 20 joints send 60 of the shader's 192, so a skeleton may have at
    // most 64.
    gl_.Uniform4fv(s.uJoints, GLsizei(r->skin_.size() * 3), r->skin_.front().m);
    gl_.BindVertexArray(m.vao);
    for (const GpuPart& p : m.parts) {
      // A negative material index draws the part in plain grey with the fallback maps.
      const GpuMaterial* mat = p.material >= 0 ? &m.materials[std::size_t(p.material)] : nullptr;
      Color c = mat ? mat->color : Color{0.7f, 0.7f, 0.7f, 1};
      Color e = mat ? mat->emission : Color{0, 0, 0, 1};
      gl_.Uniform4f(s.uColor, c.r, c.g, c.b, c.a);
      gl_.Uniform3f(s.uEmission, e.r, e.g, e.b);
      gl_.ActiveTexture(GL_TEXTURE0);
      gl_.BindTexture(GL_TEXTURE_2D, mat ? mat->baseColor : white_);
      gl_.ActiveTexture(GL_TEXTURE1);
      gl_.BindTexture(GL_TEXTURE_2D, mat ? mat->normal : flatNormal_);
      gl_.ActiveTexture(GL_TEXTURE2);
      gl_.BindTexture(GL_TEXTURE_2D, mat ? mat->emissive : white_);
      // The offset is in bytes and indices are 32-bit, so first index 300 becomes 1200.
      gl_.DrawElements(GL_TRIANGLES, p.count, GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(std::size_t(p.first) * 4));
      ++stats.drawCalls;
    }
    // Counted once per renderer, while draw calls count parts: a model of three parts adds 1 here
    // and 3 there.
    ++stats.visibleObjects;
  }
  // Later code finds unit 0 active, and its index buffer bindings cannot alter the last model's
  // vertex array.
  gl_.ActiveTexture(GL_TEXTURE0);
  gl_.BindVertexArray(0);
  (void)run;
}

}  // namespace qv
