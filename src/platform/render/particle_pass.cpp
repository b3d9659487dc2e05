/*
 * Draws particles as soft discs that face the camera, all in one instanced call. The constructor
 * builds the shader and buffers; draw then calls simulate, which clears the billboard list and has
 * emit refill it for each effect, and uploads the result. No particle is stored between frames:
 * its place and fade follow from the effect's elapsed time, the seed and the particle's index. If
 * the shader did not build, draw still counts the particles but stops before touching GL.
 */
#include "platform/render/detail/particle_pass.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/animation_system.h"
#include "platform/core/run.h"
#include "platform/render/camera.h"

namespace qv {

namespace {

// Corners run from -1 to 1, so the 0.5 makes w the full width: size 2 reaches 1 unit to each side.
const char* kBillboardVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCenterSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
  vec3 p = aCenterSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * (0.5 * aCenterSize.w);
  vCorner = aCorner;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

// Alpha is full out to half the radius and gone at 1, which hides the square's corners at 1.41.
const char* kBillboardFragment = R"(
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float soft = 1.0 - smoothstep(0.5, 1.0, length(vCorner));
  fragColor = vec4(vColor.rgb, vColor.a * soft);
}
)";

}  // namespace

// Returns before creating any GL object when the shader fails, hence the destructor's test of
// vao_.
ParticlePass::ParticlePass(const GlApi& gl) : gl_(gl) {
  if (!program_.build(gl, "billboard shader", kBillboardVertex, kBillboardFragment, error_))
    return;
  uViewProjection_ = program_.uniform("uViewProjection");
  uRight_ = program_.uniform("uRight");
  uUp_ = program_.uniform("uUp");
  const float corners[12] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
  gl.GenVertexArrays(1, &vao_);
  gl.BindVertexArray(vao_);
  gl.GenBuffers(1, &corners_);
  gl.BindBuffer(GL_ARRAY_BUFFER, corners_);
  gl.BufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  gl.EnableVertexAttribArray(0);
  gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  gl.GenBuffers(1, &instances_);
  gl.BindBuffer(GL_ARRAY_BUFFER, instances_);
  gl.EnableVertexAttribArray(1);
  // The pointer records the buffer bound now, so later reallocations of instances_ keep this
  // layout.
  gl.VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Billboard), nullptr);
  gl.VertexAttribDivisor(1, 1);
  gl.EnableVertexAttribArray(2);
  gl.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Billboard),
                         reinterpret_cast<void*>(offsetof(Billboard, color)));
  gl.VertexAttribDivisor(2, 1);
  gl.BindVertexArray(0);
  billboards_.reserve(1024);
}

ParticlePass::~ParticlePass() {
  if (vao_) {
    gl_.DeleteVertexArrays(1, &vao_);
    gl_.DeleteBuffers(1, &corners_);
    gl_.DeleteBuffers(1, &instances_);
  }
}

bool ParticlePass::ready(std::string& error) const {
  error = error_;
  return error_.empty();
}

namespace {

// Scrambles the bits so that neighbouring keys give unrelated values, then maps the low 24 to
// 0..1, both ends included.
float hashUnit(std::uint32_t n) {
  n ^= n >> 16;
  n *= 0x7feb352du;
  n ^= n >> 15;
  n *= 0x846ca68bu;
  n ^= n >> 16;
  return float(n & 0xffffffu) / float(0xffffff);
}

}  // namespace

// Particle i is born at i / rate. With rate 10, lifetime 2 and t = 5, last is 50 and first is 31,
// since particle 30 is just 2 old: twenty are alive.
void ParticlePass::emit(const ParticleEffect& e, Vec3 origin, std::uint32_t seed,
                        std::vector<Billboard>& out) {
  if (!e.isPlaying() || e.rate <= 0 || e.lifetime <= 0)
    return;
  float t = e.elapsed();
  auto last = long(std::floor(t * e.rate));
  long first = std::max(0L, long(std::floor((t - e.lifetime) * e.rate)) + 1);
  // Over the cap, the newest particles are kept.
  first = std::max(first, last - kMaxPerEffect + 1);
  for (long i = first; i <= last; ++i) {
    // Rounding in the floors above can admit an index just outside its life.
    float age = t - float(i) / e.rate;
    if (age < 0 || age >= e.lifetime)
      continue;
    // A particle hashes key and key + 1, so steps of 3 keep neighbours from sharing a value.
    auto key = std::uint32_t(i) * 3u + seed * 0x9E3779B9u;
    // A uniform direction on the sphere from two hashes.
    float z = hashUnit(key) * 2 - 1;
    float a = hashUnit(key + 1) * 6.2831853f;
    float r = std::sqrt(std::max(0.0f, 1 - z * z));
    Vec3 dir{r * std::cos(a), z, r * std::sin(a)};
    float fade = 1 - age / e.lifetime;
    Color c = e.color;
    c.a *= fade;
    out.push_back({origin + dir * (e.speed * age), e.size, c});
  }
}

void ParticlePass::simulate(Run& run) {
  billboards_.clear();
  const auto* animation = run.system<AnimationSystem>();
  if (!animation)
    return;
  for (const ParticleEffect* e : animation->particleEffects())
    emit(*e, e->transform().position(), e->seed(), billboards_);
}

void ParticlePass::draw(Run& run, const Camera& camera, const Mat4& viewProjection,
                        RenderStats& stats) {
  // Runs before the error test so that the particle count is reported either way.
  simulate(run);
  stats.particles = int(billboards_.size());
  if (billboards_.empty() || !error_.empty())
    return;
  static_assert(sizeof(Billboard) == 8 * sizeof(float), "billboards upload as two vec4s");
  std::size_t bytes = billboards_.size() * sizeof(Billboard);
  gl_.BindBuffer(GL_ARRAY_BUFFER, instances_);
  if (bytes > capacity_) {
    // At least doubling spares a slowly growing count a reallocation each frame: 100 billboards
    // fill 3200 bytes, and the 101st makes it 6400.
    capacity_ = std::max(bytes, capacity_ * 2);
    gl_.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity_), nullptr, GL_STREAM_DRAW);
  }
  gl_.BufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), billboards_.data());
  Vec3 right = camera.transform().right(), up = camera.transform().up();
  program_.use();
  gl_.UniformMatrix4fv(uViewProjection_, 1, GL_FALSE, viewProjection.m);
  gl_.Uniform3f(uRight_, right.x, right.y, right.z);
  gl_.Uniform3f(uUp_, up.x, up.y, up.z);
  gl_.Enable(GL_DEPTH_TEST);
  gl_.Disable(GL_CULL_FACE);
  // Solid objects still hide particles, but the unsorted particles must not hide each other.
  gl_.DepthMask(GL_FALSE);
  gl_.Enable(GL_BLEND);
  gl_.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  gl_.BindVertexArray(vao_);
  gl_.DrawArraysInstanced(GL_TRIANGLES, 0, 6, GLsizei(billboards_.size()));
  gl_.BindVertexArray(0);
  gl_.DepthMask(GL_TRUE);
  gl_.Disable(GL_BLEND);
  ++stats.drawCalls;
}

}  // namespace qv
