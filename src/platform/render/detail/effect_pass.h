#pragma once

#include <string>

#include "platform/render/detail/gl_api.h"
#include "platform/render/detail/shader_program.h"
#include "platform/render/renderer.h"

namespace qv {

class Run;

// Full-screen effects over the 3D picture, each scaled by the weight of the
// screen-effect volumes that name it: "exhaustion" (vignette and desaturate)
// and "glitch" (torn lines and split colour), then the player's brightness.
// With every weight at zero and the brightness at 1 the picture goes straight
// to the screen and this pass costs nothing.
class EffectPass {
 public:
  explicit EffectPass(const GlApi& gl);
  ~EffectPass();
  bool ready(std::string& error) const;

  // True when an effect shows this frame, or `always`: the picture is then
  // drawn into this pass's target, `width` x `height`, until finish()
  // stretches it over the screen, `screenWidth` x `screenHeight`.
  bool begin(Run& run, int width, int height, bool always = false);
  void finish(Run& run, int screenWidth, int screenHeight, RenderStats& stats);

  // This frame's weights in [0, 1], the strongest volume of each effect.
  float exhaustion() const { return exhaustion_; }
  float glitch() const { return glitch_; }

  // A gamma on the 3D picture only (the UI is drawn after): above 1 lifts the
  // dark, 1 leaves every pixel as it was.
  void setBrightness(float gamma);
  float brightness() const { return brightness_; }
  // Glitches tear at a calm pace with less grain.
  void setReducedFlashing(bool on) { reducedFlashing_ = on; }

 private:
  void readVolumes(Run& run);
  bool shaded() const;
  void resize(int width, int height);

  const GlApi& gl_;
  std::string error_;
  ShaderProgram program_;
  GLint uScene_, uExhaustion_, uGlitch_, uTime_, uResolution_, uBrightness_, uTearRate_, uGrain_;
  GLuint framebuffer_ = 0, color_ = 0, depth_ = 0, emptyVao_ = 0;
  int width_ = 0, height_ = 0;
  float exhaustion_ = 0, glitch_ = 0, brightness_ = 1;
  bool reducedFlashing_ = false;
};

}  // namespace qv
