/*
 * Draws the scene's meshes with instancing: the depth of large occluders, then opaque batches,
 * skinned meshes and transparent batches. draw gathers the lights, resolves and culls each
 * renderer, gives it a sort key and sorts; it then writes one record per item into a shared
 * buffer, so neighbours with equal keys become one draw call. Meshes, textures and material slots
 * are made on first use and kept for the life of the pass, and failed names are remembered too.
 * Records are written after the sort because a batch addresses its instances by position in the
 * sorted list.
 */
#include "platform/render/detail/scene_pass.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "platform/core/content_files.h"
#include "platform/core/run.h"
#include "platform/render/camera.h"
#include "platform/render/detail/lit_shading.h"
#include "platform/render/detail/skinned_pass.h"
#include "platform/render/image.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace qv {

namespace {

// Per instance: the model matrix's four columns, then the light list.
constexpr GLuint kInstanceColumns = 5;
// Twenty floats. The count must match attribute locations 3 to 7 in the vertex shaders and the
// offsets that bindInstances sets.
constexpr int kInstanceFloats = int(kInstanceColumns) * 4;
// Bounding radius over distance above which an object goes in the depth
// pass: small far things hide little and cost the vertex stage twice.
constexpr float kOccluderSize = 0.1f;

// The dot product of m[0] and its cofactor column is the determinant. It is negative for a
// mirrored transform, where the sign turns the normal back outwards. The length is left as it
// comes, since the fragment shader normalises after interpolation.
const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aLights;
uniform mat4 uViewProjection;
// The depth pass must land on exactly these depths for the lit pass's LEQUAL.
invariant gl_Position;
flat out vec4 vLights;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  // The cofactor matrix is the inverse transpose times the determinant:
  // the same direction once normalised, without the division.
  mat3 m = mat3(model);
  mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
  vNormal = (dot(m[0], cofactor[0]) < 0.0 ? -1.0 : 1.0) * (cofactor * aNormal);
  vUv = aUv;
  vLights = aLights;
  gl_Position = uViewProjection * world;
}
)";

// The position must be computed by the same expressions as in the lit vertex shader. If the two
// drift apart, an occluder's lit fragments can fail the LEQUAL test against their own depth and
// leave holes.
const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uViewProjection;
invariant gl_Position;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  gl_Position = uViewProjection * world;
}
)";

// Writes no colour: the pass wants just the depth that the rasteriser stores by itself.
const char* kDepthFragment = R"(
void main() {}
)";

// Compiled with QV_TEXTURED (0/1), QV_FOG (0 none, 1 linear, 2 exponential)
// and QV_SPOTS (0/1) defined.
const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
flat in vec4 vLights;
uniform vec3 uCameraPos;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform vec3 uFogParams;
uniform vec4 uLightPos[16];
uniform vec4 uLightColor[16];
uniform vec4 uLightSpot[16];
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec2 uTiling;
uniform float uWorldMapping;
uniform sampler2D uTexture;
out vec4 fragColor;
#ifdef QV_MAPS
// Characters' normal and emissive maps; the surface frame comes from the
// screen derivatives, so the meshes carry no tangents.
uniform sampler2D uNormalMap;
uniform sampler2D uEmissiveMap;
vec3 mappedNormal(vec3 n) {
  vec3 dp1 = dFdx(vWorld), dp2 = dFdy(vWorld);
  vec2 duv1 = dFdx(vUv), duv2 = dFdy(vUv);
  vec3 dp2perp = cross(dp2, n), dp1perp = cross(n, dp1);
  vec3 t = dp2perp * duv1.x + dp1perp * duv2.x;
  vec3 b = dp2perp * duv1.y + dp1perp * duv2.y;
  float m = max(dot(t, t), dot(b, b));
  if (m < 1e-20) return n;
  vec3 tn = texture(uNormalMap, vUv).xyz * 2.0 - 1.0;
  return normalize(mat3(t * inversesqrt(m), b * inversesqrt(m), n) * tn);
}
#endif
void main() {
  vec3 n = normalize(vNormal);
#ifdef QV_MAPS
  n = mappedNormal(n);
#endif
#if QV_TEXTURED
  vec3 an = abs(n);
  vec2 worldUv = an.x > an.y && an.x > an.z ? vWorld.zy : (an.y > an.z ? vWorld.xz : vWorld.xy);
  vec2 uv = mix(vUv, worldUv, uWorldMapping) * uTiling;
  vec4 albedo = uColor * texture(uTexture, uv);
#else
  vec4 albedo = uColor;
#endif
  float keep = 1.0;
#if QV_FOG == 1
  float dist = length(vWorld - uCameraPos);
  keep = clamp((uFogParams.y - dist) / max(uFogParams.y - uFogParams.x, 1e-3), 0.0, 1.0);
#elif QV_FOG == 2
  float dist = length(vWorld - uCameraPos);
  keep = exp(-(uFogParams.z * dist) * (uFogParams.z * dist));
#endif
  vec3 light = uAmbient;
  // Only the lights that reach this object, and none where the fog hides all:
  // a software rasteriser pays for every iteration, even one every pixel skips.
  int count = keep > 0.0 ? int(vLights.w) : 0;
  for (int k = 0; k < 16; ++k) {
    if (k >= count) break;
    int word = k / 6;
    float bits = word == 0 ? vLights.x : (word == 1 ? vLights.y : vLights.z);
    int i = (int(bits) >> (4 * (k - word * 6))) & 15;
    vec3 toLight = uLightPos[i].xyz - vWorld;
    // One inverse square root gives distance and direction: a software
    // rasteriser pays for each square root and divide of every light.
    float d2 = dot(toLight, toLight);
    float range = uLightPos[i].w;
    if (d2 >= range * range) continue;
    float inv = inversesqrt(max(d2, 1e-8));
    vec3 l = toLight * inv;
    float falloff = 1.0 - d2 * inv / range;
    float spot = 1.0;
#if QV_SPOTS
    if (uLightSpot[i].w > -1.5) {
      float c = dot(-l, uLightSpot[i].xyz);
      spot = smoothstep(uLightSpot[i].w, min(1.0, uLightSpot[i].w + 0.08), c);
    }
#endif
    light += uLightColor[i].rgb * (max(dot(n, l), 0.0) * falloff * falloff * spot);
  }
  vec3 color = albedo.rgb * light + uEmission;
#ifdef QV_MAPS
  color += uEmission * (texture(uEmissiveMap, vUv).rgb - 1.0);
#endif
  fragColor = vec4(mix(uFogColor, color, keep), albedo.a);
}
)";

// Treats each sum as a signed distance, which holds for inward-facing planes with unit normals.
// The test errs towards visible: a sphere outside near a corner may cross no single plane by its
// full radius and is then kept.
bool sphereVisible(const Plane planes[6], Vec3 c, float r) {
  for (int i = 0; i < 6; ++i) {
    if (planes[i].a * c.x + planes[i].b * c.y + planes[i].c * c.z + planes[i].d < -r)
      return false;
  }
  return true;
}

// The first three columns are the transformed axes, so their lengths are the scales. For scale (1,
// 3, 2) the result is 3, and a mesh radius of 2 becomes 6.
float maxAxisScale(const Mat4& m) {
  float s = 0;
  for (int c = 0; c < 3; ++c) {
    Vec3 axis{m.at(0, c), m.at(1, c), m.at(2, c)};
    s = std::max(s, axis.magnitude());
  }
  return s;
}

// The world box that holds a local box under a transform.
void worldBounds(const Mat4& m, Vec3 low, Vec3 high, Vec3& outLow, Vec3& outHigh) {
  Vec3 centre, half;
  worldBox(m, low, high, centre, half);
  outLow = centre - half;
  outHigh = centre + half;
}

// An axis on which p lies within the box adds nothing, so a point inside gives 0. For a box from
// (0, 0, 0) to (2, 2, 2) and p = (5, 1, 6) the parts are 3, 0 and 4, and the result is 25.
float boxDistanceSquared(Vec3 low, Vec3 high, Vec3 p) {
  float dx = std::max({low.x - p.x, 0.0f, p.x - high.x});
  float dy = std::max({low.y - p.y, 0.0f, p.y - high.y});
  float dz = std::max({low.z - p.z, 0.0f, p.z - high.z});
  return dx * dx + dy * dy + dz * dz;
}

}  // namespace

// The source comes without its QV_ defines; they have to be put in front before it compiles as
// intended, as buildLitShaders does.
const char* litFragmentSource() {
  return kLitFragment;
}

// Each early return leaves its message in error_, which ready reports and which makes draw return
// at once, so the buffers and slots below may be missing then.
ScenePass::ScenePass(const GlApi& gl, const RenderOptions& options) : gl_(gl), options_(options) {
  if (!buildLitShaders())
    return;
  if (!depth_.build(gl, "depth shader", kDepthVertex, kDepthFragment, error_))
    return;
  uDepthViewProjection_ = depth_.uniform("uViewProjection");
  skinned_ = std::make_unique<SkinnedPass>(gl, options);
  if (!skinned_->ready(error_))
    return;

  gl.GenBuffers(1, &instanceBuffer_);
  // White leaves the material's colour unchanged when multiplied, so it can stand in for an absent
  // or unreadable texture.
  const std::uint8_t white[4] = {255, 255, 255, 255};
  white_ = solidTexture(gl, white);
  materials_.push_back({});  // slot 0: no material, plain grey
  items_.reserve(4096);
  instances_.reserve(4096 * kInstanceFloats);
  lightPicks_.reserve(256);
  // Sized for the shader's full arrays, because setLitFrame gets bare pointers without a light
  // count.
  lightPos_.resize(kMaxShaderLights * 4);
  lightColor_.resize(kMaxShaderLights * 4);
  lightSpot_.resize(kMaxShaderLights * 4);
}

ScenePass::~ScenePass() {
  for (GpuMesh& m : meshes_) {
    gl_.DeleteVertexArrays(1, &m.vao);
    gl_.DeleteBuffers(1, &m.vertices);
    gl_.DeleteBuffers(1, &m.indices);
  }
  // A name that failed to load maps to white_, so that id can come up more than once; GL ignores
  // texture names that are already gone.
  for (auto& [name, id] : textures_)
    gl_.DeleteTextures(1, &id);
  gl_.DeleteTextures(1, &white_);
  gl_.DeleteBuffers(1, &instanceBuffer_);
}

// Builds all twelve variants up front (2 texture, 3 fog and 2 spot settings), so no lit shader has
// to compile in the middle of a frame. The first failure ends the loop with its message in error_.
bool ScenePass::buildLitShaders() {
  for (int textured = 0; textured < 2; ++textured) {
    for (int fog = 0; fog < 3; ++fog) {
      for (int spots = 0; spots < 2; ++spots) {
        std::string source = "#define QV_TEXTURED " + std::to_string(textured) +
                             "\n#define QV_FOG " + std::to_string(fog) + "\n#define QV_SPOTS " +
                             std::to_string(spots) + "\n" + kLitFragment;
        LitShader& s = lit_[litShaderIndex(textured, fog, spots)];
        if (!s.program.build(gl_, "lit shader", kLitVertex, source.c_str(), error_))
          return false;
        s.find(s.program);
      }
    }
  }
  return true;
}

// The camera, lights and fog go to a shader once a frame, when it is first used.
ScenePass::LitShader& ScenePass::useLitShader(int index) {
  LitShader& s = lit_[index];
  // current_ mirrors the bound program to skip repeated binds. Code that binds another program
  // must set it to -1, or this test would leave the wrong one in use.
  if (index != current_) {
    s.program.use();
    current_ = index;
  }
  // Uniforms belong to the program and survive a switch, so a variant that comes back later in the
  // same frame needs no second upload.
  if (s.frame == frame_)
    return s;
  s.frame = frame_;
  setLitFrame(
      gl_, s,
      {viewProjection_, eye_, look_, lightPos_.data(), lightColor_.data(), lightSpot_.data()});
  return s;
}

bool ScenePass::ready(std::string& error) const {
  error = error_;
  return error_.empty();
}

// Copies a mesh to the GPU and returns its index in meshes_. Entries are not removed before the
// destructor, so renderers and sort keys may hold on to the index.
int ScenePass::upload(const MeshData& data) {
  GpuMesh m;
  m.indexCount = GLsizei(data.indices.size());
  m.radius = data.boundingRadius();
  if (!data.vertices.empty()) {
    // The box starts at the first vertex rather than at zero, which would stretch it to the origin
    // for a mesh lying off to one side.
    m.low = m.high = data.vertices[0].position;
    for (const Vertex& v : data.vertices) {
      m.low = {std::min(m.low.x, v.position.x), std::min(m.low.y, v.position.y),
               std::min(m.low.z, v.position.z)};
      m.high = {std::max(m.high.x, v.position.x), std::max(m.high.y, v.position.y),
                std::max(m.high.z, v.position.z)};
    }
  }
  gl_.GenVertexArrays(1, &m.vao);
  gl_.BindVertexArray(m.vao);
  gl_.GenBuffers(1, &m.vertices);
  gl_.BindBuffer(GL_ARRAY_BUFFER, m.vertices);
  gl_.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(Vertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
  gl_.GenBuffers(1, &m.indices);
  // The vertex array remembers its index buffer, so this bind has to happen while m.vao is bound.
  gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
  // Four bytes an index, to match the GL_UNSIGNED_INT of the draw calls.
  gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * 4), data.indices.data(),
                 GL_STATIC_DRAW);
  gl_.EnableVertexAttribArray(0);
  gl_.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
  gl_.EnableVertexAttribArray(1);
  gl_.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
  gl_.EnableVertexAttribArray(2);
  gl_.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
  // Enables the instance attributes without pointing them anywhere: their offset differs for each
  // batch, so bindInstances must run before every draw of this mesh.
  for (GLuint i = 3; i < 3 + kInstanceColumns; ++i) {
    gl_.EnableVertexAttribArray(i);
    gl_.VertexAttribDivisor(i, 1);
  }
  gl_.BindVertexArray(0);
  meshes_.push_back(m);
  return int(meshes_.size()) - 1;
}

// Built-in shapes are tried first, so an asset with the same name as one is not reached. The
// owner's path serves the error message alone.
int ScenePass::meshSlot(Run& run, const std::string& name, const std::string& owner) {
  auto it = meshByName_.find(name);
  if (it != meshByName_.end())
    return it->second;
  MeshData data;
  int slot = -1;
  if (builtinMesh(name, data)) {
    slot = upload(data);
  } else if (const Mesh* asset = run.assets().find<Mesh>(name)) {
    std::string text, error;
    if (readContentFile(options_.contentDir, asset->file, text, &error)) {
      if (parseObj(text, data, error))
        slot = upload(data);
      else
        run.log().errorOnce("mesh:" + name, "mesh " + name + ": " + asset->file + " " + error);
    } else {
      run.log().errorOnce("mesh:" + name, "mesh " + name + ": cannot read content file " +
                                              asset->file + " (" + error + ")");
    }
  } else {
    run.log().errorOnce("mesh:" + name, owner +
                                            ": MeshRenderer.mesh names no built-in shape or "
                                            "mesh asset: \"" +
                                            name + "\"");
  }
  // A failure is stored as -1 too, so a bad name costs one file read or search, not one per
  // renderer that uses it.
  meshByName_[name] = slot;
  return slot;
}

int ScenePass::resolveMesh(Run& run, MeshRenderer& r) {
  // -1 means not looked up yet and -2 means looked up and failed. A bad name is stored as -2,
  // which skips this branch on later frames until the mesh name changes.
  if (r.meshSlot_ == -1 || r.resolvedName_ != r.mesh) {
    r.resolvedName_ = r.mesh;
    r.meshSlot_ = meshSlot(run, r.mesh, r.gameObject().path());
    // The bounds belong to the mesh too.
    r.matrixStamp_ = ~0u;
    if (r.meshSlot_ < 0)
      r.meshSlot_ = -2;
  }
  return r.meshSlot_;
}

// An empty name gives plain white. Procedural names win over files, and the "textures/" folder is
// put in front of names that lack it.
GLuint ScenePass::texture(Run& run, const std::string& name, const std::string& owner) {
  if (name.empty())
    return white_;
  auto it = textures_.find(name);
  if (it != textures_.end())
    return it->second;
  Image image;
  std::string error;
  if (!proceduralTexture(name, image)) {
    std::vector<std::uint8_t> bytes;
    if (!readContentFile(options_.contentDir,
                         name.starts_with("textures/") ? name : "textures/" + name, bytes,
                         &error) ||
        !decodeImage(bytes, image, error)) {
      run.log().errorOnce("texture:" + name, owner + ": texture \"" + name +
                                                 "\" is neither a procedural texture nor a "
                                                 "readable image (" +
                                                 error + ")");
      // Remembering white under the bad name keeps later calls from reading the file again.
      textures_[name] = white_;
      return white_;
    }
  }
  GLuint id = uploadTexture(gl_, image);
  textures_[name] = id;
  return id;
}

// Slot 0 stands for no material. The slot number is cached in the material itself, which is why
// the const is cast away; the new slot's texture id of 0 makes the test below load the texture.
int ScenePass::materialSlot(Run& run, const Material* m) {
  if (!m)
    return 0;
  if (m->gpuSlot_ < 0) {
    const_cast<Material*>(m)->gpuSlot_ = int(materials_.size());
    materials_.push_back({m, "", 0});
  }
  // Taken after the push_back above, which may move the storage and would leave an earlier
  // reference dangling.
  MaterialSlot& slot = materials_[std::size_t(m->gpuSlot_)];
  // A material's texture may be swapped at run time (quality presets).
  if (slot.texture == 0 || slot.textureName != m->texture) {
    slot.textureName = m->texture;
    slot.texture = texture(run, m->texture, "material " + m->name);
  }
  return m->gpuSlot_;
}

void ScenePass::gatherLights(std::span<Light* const> lights, Vec3 eye, double seconds,
                             int maxLights) {
  lightPicks_.clear();
  for (Light* l : lights) {
    // The score is the distance from the eye to the edge of the light's reach. A light 20 away
    // with range 19 scores 1 and beats one 10 away with range 8, which scores 2; a negative score
    // means the eye is inside the reach.
    float reach = distance(eye, l->transform().position()) - l->range;
    lightPicks_.push_back({reach, l});
  }
  std::size_t keep = std::min<std::size_t>(lightPicks_.size(),
                                           std::size_t(std::clamp(maxLights, 0, kMaxShaderLights)));
  // Just the kept lights need to be in front and in order; the rest stay unsorted.
  std::partial_sort(lightPicks_.begin(), lightPicks_.begin() + std::ptrdiff_t(keep),
                    lightPicks_.end(),
                    [](const LightPick& a, const LightPick& b) { return a.score < b.score; });
  lightCount_ = int(keep);
  spots_ = false;
  for (std::size_t i = 0; i < keep; ++i) {
    const Light& l = *lightPicks_[i].light;
    Vec3 p = l.transform().position();
    float k = l.intensityAt(seconds);
    Vec3 dir = l.transform().forward();
    spots_ = spots_ || l.isSpot();
    // The cosine of half the cone angle: 60 degrees gives about 0.866. The -2 for other lights
    // lies below any cosine and fails the shader's -1.5 test, so they skip the cone.
    float cutoff =
        l.isSpot() ? std::cos(std::clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f * kDegToRad) : -2.0f;
    float* pos = &lightPos_[i * 4];
    float* col = &lightColor_[i * 4];
    float* spot = &lightSpot_[i * 4];
    // The floor on the range keeps the shader's falloff from dividing by zero.
    pos[0] = p.x, pos[1] = p.y, pos[2] = p.z, pos[3] = std::max(l.range, 1e-3f);
    col[0] = l.color.r * k, col[1] = l.color.g * k, col[2] = l.color.b * k, col[3] = 1;
    spot[0] = dir.x, spot[1] = dir.y, spot[2] = dir.z, spot[3] = cutoff;
  }
}

// Indices of the lights whose reach meets the object's bounding sphere and
// box, four bits each, six to a float (exact in a float's mantissa), and
// their count. A light left out adds nothing to any pixel of the object.
void ScenePass::appendLightList(const MeshRenderer& r) {
  // The sphere is centred on the matrix's translation, as in draw's frustum test.
  Vec3 c{r.world_.at(0, 3), r.world_.at(1, 3), r.world_.at(2, 3)};
  float words[3] = {0, 0, 0};
  int count = 0;
  for (int i = 0; i < lightCount_; ++i) {
    const float* p = &lightPos_[std::size_t(i) * 4];
    float reach = p[3] + r.worldRadius_;
    Vec3 d{p[0] - c.x, p[1] - c.y, p[2] - c.z};
    // The cheap sphere test comes first and spares most far lights the box test.
    if (d.sqrMagnitude() >= reach * reach)
      continue;
    // A hair of slack, so rounding never drops a light that grazes the box.
    float range = p[3] * 1.0001f + 1e-4f;
    if (boxDistanceSquared(r.worldLow_, r.worldHigh_, {p[0], p[1], p[2]}) >= range * range)
      continue;
    // Lights 2 and 5 give 2 + 5 * 16 = 82 in the first word; a seventh light starts the second.
    // Three words have room for 18 entries, enough for the shader's 16 lights, whose indices just
    // fit in four bits. The shader unpacks them with the same divisor of 6.
    words[count / 6] += float(i << (4 * (count % 6)));
    ++count;
  }
  // These four floats complete the record that draw began with the matrix, so exactly one call
  // must follow each matrix.
  instances_.insert(instances_.end(), {words[0], words[1], words[2], float(count)});
}

// Uniforms go to the program in use, so the shader must be current already; drawBatches sees to
// that by passing the result of useLitShader. Slot 0 has no material and gets the grey default.
void ScenePass::bindMaterial(const LitShader& shader, int slot) {
  const Material* m = materials_[std::size_t(slot)].material;
  Color c = m ? m->color : Color{0.7f, 0.7f, 0.7f, 1};
  Color e = m ? m->emission : Color{0, 0, 0, 1};
  Vec2 tiling = m ? m->tiling : Vec2{1, 1};
  gl_.Uniform4f(shader.uColor, c.r, c.g, c.b, c.a);
  gl_.Uniform3f(shader.uEmission, e.r, e.g, e.b);
  gl_.Uniform2f(shader.uTiling, tiling.x, tiling.y);
  gl_.Uniform1f(shader.uWorldMapping, !m || m->worldMapping ? 1.0f : 0.0f);
  gl_.BindTexture(GL_TEXTURE_2D, m ? materials_[std::size_t(slot)].texture : white_);
}

// Expects the caller to have set the viewport and cleared the target. The view-projection matrix
// stays in viewProjection_ afterwards, for the particles.
void ScenePass::draw(Run& run, const Camera& camera, std::span<MeshRenderer* const> renderers,
                     std::span<Light* const> lights, const RenderSettings& settings, float aspect,
                     const Limits& limits, RenderStats& stats,
                     std::span<SkinnedMeshRenderer* const> skinned) {
  if (!error_.empty())
    return;
  Vec3 eye = camera.transform().position();
  viewProjection_ = camera.projectionMatrix(aspect) * camera.viewMatrix();
  Vec3 forward = camera.transform().forward();
  Plane planes[6];
  frustumPlanes(viewProjection_, planes);

  gatherLights(lights, eye, run.time().time, limits.maxLights);
  items_.clear();
  visible_.clear();
  for (MeshRenderer* r : renderers) {
    int mesh = resolveMesh(run, *r);
    if (mesh < 0)
      continue;
    unsigned stamp = r->transform().changeStamp();
    // resolveMesh has to run before this test: for a changed mesh it resets the stamp, so the
    // bounds are rebuilt here even if the transform stood still.
    if (stamp != r->matrixStamp_) {
      r->matrixStamp_ = stamp;
      r->world_ = worldMatrix(r->transform());
      const GpuMesh& g = meshes_[std::size_t(mesh)];
      r->worldRadius_ = g.radius * maxAxisScale(r->world_);
      worldBounds(r->world_, g.low, g.high, r->worldLow_, r->worldHigh_);
    }
    Vec3 center{r->world_.at(0, 3), r->world_.at(1, 3), r->world_.at(2, 3)};
    if (!sphereVisible(planes, center, r->worldRadius_))
      continue;
    // The nearest point of the sphere lies at least this deep in the fog.
    if (limits.cullBeyond > 0 && dot(center - eye, forward) - r->worldRadius_ > limits.cullBeyond)
      continue;
    // Asked for after culling, so the texture of an object that has not yet come into view is not
    // loaded.
    int material = materialSlot(run, r->material.get());
    const Material* m = r->material.get();
    std::uint32_t transparent = m && m->color.a < 0.999f ? 1u : 0u;
    // Bit 31 marks transparency, bits 16 to 30 hold the mesh and the low 16 the material: mesh 3
    // with material 5 gives 196613. Keys stay distinct while mesh slots are below 32768 and
    // material slots below 65536.
    std::uint32_t key =
        transparent << 31 | std::uint32_t(mesh & 0x7fff) << 16 | std::uint32_t(material & 0xffff);
    // A non-negative float's bits (below 2^31) sort as its value.
    float d = std::max(0.0f, dot(center - eye, forward));
    std::uint32_t depth;
    std::memcpy(&depth, &d, sizeof depth);
    // Opaque items sort by key, then near to far, so batches stay whole and near surfaces hide far
    // ones early. Transparent items set bit 63 to come last and put the inverted depth above the
    // key, so they run far to near as blending needs: depth 2 inverts to a smaller number than
    // depth 1 and is drawn first.
    std::uint64_t order =
        transparent ? std::uint64_t(1) << 63 | std::uint64_t(0x7fffffffu - depth) << 32 | key
                    : std::uint64_t(key) << 32 | depth;
    // An object of radius 1 counts as an occluder up to a depth of 10.
    bool occluder = !transparent && r->worldRadius_ >= kOccluderSize * std::max(d, 1e-3f);
    // The index is read before the push below, so it names this renderer. Sorting moves the items
    // while visible_ keeps its order.
    items_.push_back({order, key, std::uint32_t(visible_.size()), occluder});
    visible_.push_back(r);
  }
  std::sort(items_.begin(), items_.end());

  instances_.clear();
  // Written in sorted order, so item i owns record i and a batch is one unbroken range.
  for (const DrawItem& item : items_) {
    const MeshRenderer& r = *visible_[item.index];
    instances_.insert(instances_.end(), r.world_.m, r.world_.m + 16);
    appendLightList(r);
  }
  // The depth pass reads its own copy of the occluders, contiguous per mesh.
  occluders_.clear();
  // Holds positions in the sorted items, in rising order, so occluders of the same mesh stay
  // together.
  for (std::size_t i = 0; options_.depthPrepass && i < items_.size(); ++i) {
    if (items_[i].occluder)
      occluders_.push_back(std::uint32_t(i));
  }
  // Grown in one step before copying, because source and target share this vector. With 100 items
  // and 10 occluders there are 110 records, and the copies take 100 to 109.
  instances_.resize((items_.size() + occluders_.size()) * kInstanceFloats);
  for (std::size_t k = 0; k < occluders_.size(); ++k) {
    std::copy_n(instances_.begin() + std::ptrdiff_t(occluders_[k] * kInstanceFloats),
                kInstanceFloats,
                instances_.begin() + std::ptrdiff_t((items_.size() + k) * kInstanceFloats));
  }
  gl_.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  std::size_t bytes = instances_.size() * sizeof(float);
  if (bytes > instanceCapacity_) {
    // At least doubling keeps a slowly growing scene from reallocating each frame. Passing no data
    // sets the size alone; the upload follows.
    instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
    gl_.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity_), nullptr, GL_STREAM_DRAW);
  }
  if (bytes)
    gl_.BufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), instances_.data());

  gl_.Enable(GL_DEPTH_TEST);
  gl_.DepthFunc(GL_LESS);
  gl_.Enable(GL_CULL_FACE);
  gl_.CullFace(GL_BACK);
  gl_.FrontFace(GL_CCW);
  gl_.Disable(GL_BLEND);
  // The sort put transparent items last, so the first one splits the list. Without any, split
  // equals the item count and the blended part is skipped.
  auto firstTransparent =
      std::find_if(items_.begin(), items_.end(), [](DrawItem d) { return d.key() >> 31; });
  std::size_t split = std::size_t(firstTransparent - items_.begin());
  bool prepass = !occluders_.empty();
  if (prepass)
    drawDepth(stats);

  // A new frame number makes each shader's uniforms stale, and -1 forgets the bound program, since
  // the depth pass may have bound its own. The fields set here have to be ready before
  // drawBatches, whose shaders read them.
  ++frame_;
  current_ = -1;
  eye_ = eye;
  forward_ = forward;
  look_ = settings;
  // The numbers are those of QV_FOG, and a positive density wins over the start and end distances.
  fogMode_ = !settings.fog ? 0 : settings.fogDensity > 0 ? 2 : 1;
  gl_.ActiveTexture(GL_TEXTURE0);

  // Occluders meet their own depth again; the rest still write theirs.
  if (prepass)
    gl_.DepthFunc(GL_LEQUAL);
  drawBatches(0, split, stats);
  gl_.DepthFunc(GL_LESS);
  // Skinned meshes go after the solid ones and before the transparent ones, which have to blend
  // over them.
  drawSkinned(skinned, run, limits.cullBeyond, stats);
  if (split < items_.size()) {
    gl_.Enable(GL_BLEND);
    gl_.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent surfaces are still tested against solid depth but write none, so one does not
    // cut out another behind it.
    gl_.DepthMask(GL_FALSE);
    drawBatches(split, items_.size(), stats);
    gl_.Disable(GL_BLEND);
  }
  // Clearing depth obeys this mask as well, so it must not stay off after the pass.
  gl_.DepthMask(GL_TRUE);
  gl_.BindVertexArray(0);
  stats.visibleObjects += int(items_.size());
  stats.lights = lightCount_;
}

void ScenePass::drawSkinned(std::span<SkinnedMeshRenderer* const> skinned, Run& run,
                            float cullBeyond, RenderStats& stats) {
  if (skinned.empty())
    return;
  // Passes on the matrices, fog and lights that draw has already stored, so skinned meshes are lit
  // like the rest. The light pointers refer to this pass's own arrays.
  SkinnedPass::Frame f;
  f.viewProjection = viewProjection_;
  f.eye = eye_;
  f.forward = forward_;
  f.look = look_;
  f.fogMode = fogMode_;
  f.spots = spots_;
  f.lightPos = lightPos_.data();
  f.lightColor = lightColor_.data();
  f.lightSpot = lightSpot_.data();
  f.lightCount = lightCount_;
  f.cullBeyond = cullBeyond;
  skinned_->draw(run, skinned, f, stats);
  // The batches after this bind their own program again.
  current_ = -1;
}

// Starts the instance attributes at record first, so the draw's instance 0 reads that record. For
// first = 3 and column 1 the offset is (60 + 4) * 4 = 256 bytes.
void ScenePass::bindInstances(const GpuMesh& mesh, std::size_t first) {
  gl_.BindVertexArray(mesh.vao);
  // An attribute pointer takes the buffer bound at the time of the call, so this bind must come
  // before the loop.
  gl_.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  for (GLuint column = 0; column < kInstanceColumns; ++column) {
    std::size_t offset = (first * kInstanceFloats + column * 4) * sizeof(float);
    gl_.VertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, kInstanceFloats * sizeof(float),
                            reinterpret_cast<void*>(offset));
  }
}

// Occluders of one mesh are contiguous (the mesh sorts above the material),
// so this pass is one draw per mesh.
void ScenePass::drawDepth(RenderStats& stats) {
  depth_.use();
  gl_.UniformMatrix4fv(uDepthViewProjection_, 1, GL_FALSE, viewProjection_.m);
  gl_.ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  std::size_t end = occluders_.size();
  for (std::size_t i = 0; i < end;) {
    std::size_t j = i + 1;
    // Transparent items are never occluders, so bit 31 is clear and the shift leaves the plain
    // mesh slot.
    std::uint32_t mesh = items_[occluders_[i]].key() >> 16;
    while (j < end && items_[occluders_[j]].key() >> 16 == mesh)
      ++j;
    const GpuMesh& m = meshes_[mesh];
    // The occluders' copies begin right after the records of all sorted items.
    bindInstances(m, items_.size() + i);
    gl_.DrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(j - i));
    ++stats.drawCalls;
    i = j;
  }
  // Without this the lit passes that follow would write no colour.
  gl_.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// Turns each run of equal keys in the range into one draw: two items of one key and one of another
// make two calls. Transparent items merge just where the depth order happens to put equal keys
// side by side.
void ScenePass::drawBatches(std::size_t begin, std::size_t end, RenderStats& stats) {
  int boundMaterial = -1;
  int boundShader = -1;
  for (std::size_t i = begin; i < end;) {
    std::size_t j = i + 1;
    std::uint32_t key = items_[i].key();
    while (j < end && items_[j].key() == key)
      ++j;
    int material = int(key & 0xffff);
    // The mask drops the transparency bit, leaving the mesh slot.
    const GpuMesh& mesh = meshes_[key >> 16 & 0x7fff];
    // A missing or plain texture samples white: the plain shader draws the same.
    bool textured = materials_[std::size_t(material)].material &&
                    materials_[std::size_t(material)].texture != white_;
    int shader = litShaderIndex(textured, fogMode_, spots_);
    // Neighbouring batches may differ in mesh alone, and then the uniforms already set still hold.
    if (material != boundMaterial || shader != boundShader) {
      bindMaterial(useLitShader(shader), material);
      boundMaterial = material;
      boundShader = shader;
    }
    bindInstances(mesh, i);
    gl_.DrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                              GLsizei(j - i));
    ++stats.drawCalls;
    i = j;
  }
}

}  // namespace qv
