#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/detail/font_atlas.h"
#include "platform/render/detail/gl_api.h"
#include "platform/render/detail/shader_program.h"
#include "platform/render/renderer.h"
#include "platform/render/text_layout.h"
#include "platform/ui/rect.h"

namespace qv {

class Run;
class GameObject;

enum class TextAlign { Start, Center, End };

// The screen-space layer over the picture: quads in pixels (origin lower
// left), sprites and text, batched by texture.
class UiPass {
 public:
  UiPass(const GlApi& gl, const RenderOptions& options);
  ~UiPass();
  bool ready(std::string& error) const;
  void sceneActivated(Run& run);

  void draw(Run& run, int width, int height, RenderStats& stats);

  // --- what the canvases draw with, between begin() and end()
  void begin(int width, int height);
  void quad(float x, float y, float w, float h, Color color, GLuint texture = 0, Vec2 uv0 = {0, 0},
            Vec2 uv1 = {1, 1});
  // Text inside the box, wrapped at its width and shrunk to fit it (see
  // layoutText), aligned on both axes, over a drop shadow when one is given.
  void text(std::string_view s, float x, float y, float w, float h, int pixelSize, Color color,
            TextAlign horizontal, TextAlign vertical, const Color* shadow = nullptr);
  void end(RenderStats& stats);
  // A sprite image by the name its sprite gives, under content/textures/;
  // 0, and one log line naming `owner`, when it cannot be read. Known names
  // cost one lookup: this runs for every sprite every frame.
  GLuint spriteTexture(Run& run, const std::string& image, const GameObject& owner);
  bool hasFont() const { return font_.isOpen(); }

 private:
  struct Batch {
    GLuint texture;
    bool text;
    std::size_t first, count;
  };
  void push(float x0, float y0, float x1, float y1, Vec2 uv0, Vec2 uv1, Color c, GLuint texture,
            bool text);
  void glyphs(std::string_view line, float pen, float baseline, int px, Color color);
  void drawComponents(Run& run);
  void drawElement(Run& run, GameObject& object);
  void outline(const ScreenRect& r, float width, Color color);

  const GlApi& gl_;
  RenderOptions options_;
  std::string error_;
  std::string fontError_;
  bool fontTried_ = false;
  ShaderProgram program_;
  GLint uProjection_, uTexture_, uTextMode_;
  GLuint vao_ = 0, buffer_ = 0, white_ = 0;
  std::size_t capacity_ = 0;
  FontAtlas font_;
  TextLayout layout_;
  std::vector<float> vertices_;
  std::vector<Batch> batches_;
  std::unordered_map<std::string, GLuint> sprites_;
  int width_ = 0, height_ = 0;
  // This frame's: the menu button a controller or the keys focus, and
  // whether the touch-only controls show.
  const GameObject* focused_ = nullptr;
  bool touchControlsShown_ = true;
};

// The pixel size `fontSize` is drawn at on `o`, under its canvas's scale and
// the player's text size.
int textPixelSize(const GameObject& o, int fontSize, float textScale);

}  // namespace qv
