/*
 * Draws the 3D picture into an offscreen target and then puts it on the screen, through an effect
 * shader or as a plain copy. Each frame begin() gathers the effect weights, decides whether the
 * target is needed, sizes it and binds it; the caller draws the scene, and finish() reads the
 * target back. finish() relies on the weights and size that begin() left in the members, so it
 * belongs only after a begin() that returned true. A failed shader build or an incomplete target
 * is kept in error_, and from then on begin() returns false.
 */
#include "platform/render/detail/effect_pass.h"

#include <algorithm>

#include "platform/animation/animation_system.h"
#include "platform/animation/screen_effect_volume.h"
#include "platform/core/run.h"

namespace qv {

namespace {

// A triangle that covers the screen, from the vertex id alone.
const char* kFullScreenVertex = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// At uGlitch 1 a band tears when its hash reaches 0.65, roughly a third of the 48 bands, and
// shifts by up to 0.06 of the width either way. At 0 the threshold is 1, which fract() never
// reaches, and the offsets vanish too. `tick` is constant between steps, so the pattern holds
// still and then jumps: at 24 steps a second, 1.5 s gives tick 36. Brightness 2 lifts 0.25 to 0.5.
const char* kEffectFragment = R"(
in vec2 vUv;
uniform sampler2D uScene;
uniform float uExhaustion;
uniform float uGlitch;
uniform float uTime;
uniform vec2 uResolution;
uniform float uBrightness;
uniform float uTearRate;
uniform float uGrain;
out vec4 fragColor;
float hash(float n) { return fract(sin(n) * 43758.5453); }
void main() {
  vec2 uv = vUv;
  float tick = floor(uTime * uTearRate);
  float band = floor(uv.y * 48.0);
  float tear = step(1.0 - 0.35 * uGlitch, hash(band * 7.13 + tick));
  uv.x += (hash(band + tick * 3.1) - 0.5) * 0.12 * uGlitch * tear;
  float split = 0.008 * uGlitch;
  vec3 c = vec3(texture(uScene, uv + vec2(split, 0.0)).r, texture(uScene, uv).g,
                texture(uScene, uv - vec2(split, 0.0)).b);
  float grain = hash(dot(floor(vUv * uResolution), vec2(12.9898, 78.233)) + tick);
  c = mix(c, vec3(grain), uGrain * uGlitch * tear);

  float grey = dot(c, vec3(0.299, 0.587, 0.114));
  c = mix(c, vec3(grey), 0.85 * uExhaustion);
  vec2 centred = (vUv - 0.5) * vec2(uResolution.x / uResolution.y, 1.0);
  float vignette = smoothstep(0.95, 0.25, length(centred));
  c *= mix(1.0, vignette, uExhaustion);
  if (uBrightness != 1.0)
    c = pow(max(c, vec3(0.0)), vec3(1.0 / uBrightness));
  fragColor = vec4(c, 1.0);
}
)";

}  // namespace

// After a failed build the uniform locations stay unset, which is harmless only because error_
// keeps begin() from returning true.
EffectPass::EffectPass(const GlApi& gl) : gl_(gl) {
  if (!program_.build(gl, "effect shader", kFullScreenVertex, kEffectFragment, error_))
    return;
  uScene_ = program_.uniform("uScene");
  uExhaustion_ = program_.uniform("uExhaustion");
  uGlitch_ = program_.uniform("uGlitch");
  uTime_ = program_.uniform("uTime");
  uResolution_ = program_.uniform("uResolution");
  uBrightness_ = program_.uniform("uBrightness");
  uTearRate_ = program_.uniform("uTearRate");
  uGrain_ = program_.uniform("uGrain");
  // Holds no attributes, as the vertex shader works from gl_VertexID, but a core profile refuses
  // to draw without a vertex array bound.
  gl.GenVertexArrays(1, &emptyVao_);
}

EffectPass::~EffectPass() {
  // resize() creates these three together, so one id answers for all; the vertex array comes from
  // the constructor and is tested by itself.
  if (framebuffer_) {
    gl_.DeleteFramebuffers(1, &framebuffer_);
    gl_.DeleteTextures(1, &color_);
    gl_.DeleteRenderbuffers(1, &depth_);
  }
  if (emptyVao_)
    gl_.DeleteVertexArrays(1, &emptyVao_);
}

// The answer can change after start-up, because resize() also writes error_.
bool EffectPass::ready(std::string& error) const {
  error = error_;
  return error_.empty();
}

void EffectPass::resize(int width, int height) {
  // The stored size starts at 0 x 0, so the first real size gets past this test and creates the
  // objects; later changes only give them new storage.
  if (width == width_ && height == height_)
    return;
  width_ = width;
  height_ = height;
  if (!framebuffer_) {
    gl_.GenFramebuffers(1, &framebuffer_);
    gl_.GenTextures(1, &color_);
    gl_.GenRenderbuffers(1, &depth_);
  }
  gl_.BindTexture(GL_TEXTURE_2D, color_);
  gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The default minifying filter expects mipmaps, and without them this texture would be
  // incomplete.
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Glitch offsets push coordinates outside 0 to 1; clamping repeats the edge pixel where wrapping
  // would bring in the opposite side.
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  gl_.BindRenderbuffer(GL_RENDERBUFFER, depth_);
  gl_.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
  gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  if (gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    error_ = "effect target incomplete";
}

bool EffectPass::begin(Run& run, int width, int height, bool always) {
  // Comes before the early return, so exhaustion() and glitch() are current even on frames that
  // skip this pass.
  readVolumes(run);
  if (!error_.empty() || (!always && !shaded()))
    return false;
  resize(width, height);
  if (!error_.empty())
    return false;
  gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  return true;
}

void EffectPass::finish(Run& run, int screenWidth, int screenHeight, RenderStats& stats) {
  // No effect to show: a plain filtered copy costs far less than the shader.
  if (!shaded()) {
    // A blit ignores the viewport and stretches by its two rectangles. Linear filtering is allowed
    // because only colour is copied.
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl_.BlitFramebuffer(0, 0, width_, height_, 0, 0, screenWidth, screenHeight, GL_COLOR_BUFFER_BIT,
                        GL_LINEAR);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    return;
  }
  gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl_.Viewport(0, 0, screenWidth, screenHeight);
  // These three stay disabled afterwards, so later drawing has to set the state it needs.
  gl_.Disable(GL_DEPTH_TEST);
  gl_.Disable(GL_CULL_FACE);
  gl_.Disable(GL_BLEND);
  program_.use();
  gl_.ActiveTexture(GL_TEXTURE0);
  gl_.BindTexture(GL_TEXTURE_2D, color_);
  gl_.Uniform1i(uScene_, 0);
  gl_.Uniform1f(uExhaustion_, exhaustion_);
  gl_.Uniform1f(uGlitch_, glitch_);
  gl_.Uniform1f(uTime_, float(run.time().unscaledTime));
  // The target's size, not the screen's: with 640 x 360 stretched to 1280 x 720, one grain cell
  // covers 2 x 2 screen pixels.
  gl_.Uniform2f(uResolution_, float(width_), float(height_));
  gl_.Uniform1f(uBrightness_, brightness_);
  // Calm: tears move twice a second, under the three flashes that hurt.
  gl_.Uniform1f(uTearRate_, reducedFlashing_ ? 2.0f : 24.0f);
  gl_.Uniform1f(uGrain_, reducedFlashing_ ? 0.04f : 0.15f);
  gl_.BindVertexArray(emptyVao_);
  gl_.DrawArrays(GL_TRIANGLES, 0, 3);
  gl_.BindVertexArray(0);
  ++stats.drawCalls;
}

void EffectPass::setBrightness(float gamma) {
  // Zero, negative and NaN all fail the comparison and become 1, since the shader divides by this
  // value.
  brightness_ = gamma > 0 ? gamma : 1;
}

// The exact comparison with 1 works because 1 is stored as it is, and the shader skips its gamma
// step on the same test.
bool EffectPass::shaded() const {
  return exhaustion_ > 0.001f || glitch_ > 0.001f || brightness_ != 1;
}

void EffectPass::readVolumes(Run& run) {
  // Cleared first, so weights fall back to 0 when a volume goes or there is no animation system.
  // Volumes do not add up: 0.3 and 0.7 give 0.7.
  exhaustion_ = glitch_ = 0;
  const auto* animation = run.system<AnimationSystem>();
  if (!animation)
    return;
  for (const ScreenEffectVolume* v : animation->screenEffects()) {
    float w = v->shownWeight();
    // Both names feed one weight, so a "vignette" volume drains colour as well.
    if (v->effect == "exhaustion" || v->effect == "vignette")
      exhaustion_ = std::max(exhaustion_, w);
    else if (v->effect == "glitch")
      glitch_ = std::max(glitch_, w);
  }
}

}  // namespace qv
