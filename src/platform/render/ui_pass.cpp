/*
 * Draws the canvases of a run as one stream of textured triangles over the frame. draw() clears
 * the stream, walks the object trees under the canvases to append quads for images, glyphs and the
 * focus outline, then uploads the vertices once and draws them batch by batch. Order in the stream
 * is order on screen, because depth testing is off and later quads blend over earlier ones. Sprite
 * textures are loaded on first use and kept until the pass is destroyed; the font is opened when a
 * scene is first activated, and until then text is skipped.
 */
#include "platform/render/detail/ui_pass.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/core/content_files.h"
#include "platform/core/run.h"
#include "platform/input/input_system.h"
#include "platform/render/image.h"
#include "platform/render/matrix.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "platform/ui/touch_only.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"

namespace qv {

namespace {

const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// Text samples coverage from the atlas's one channel; sprites sample colour.
const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uTextMode;
out vec4 fragColor;
void main() {
  vec4 t = texture(uTexture, vUv);
  fragColor = uTextMode == 1 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
}
)";

// Position (2), UV (2) and colour (4). The stride, the attribute offsets and push() depend on this
// layout and have to change together.
constexpr int kFloatsPerVertex = 8;

}  // namespace

// Needs a current GL context. When the shader fails to build, the message stays in error_, which
// ready() reports and which makes draw() do nothing.
UiPass::UiPass(const GlApi& gl, const RenderOptions& options)
    : gl_(gl), options_(options), font_(gl) {
  if (!program_.build(gl, "ui shader", kUiVertex, kUiFragment, error_))
    return;
  uProjection_ = program_.uniform("uProjection");
  uTexture_ = program_.uniform("uTexture");
  uTextMode_ = program_.uniform("uTextMode");
  gl.GenVertexArrays(1, &vao_);
  gl.BindVertexArray(vao_);
  gl.GenBuffers(1, &buffer_);
  gl.BindBuffer(GL_ARRAY_BUFFER, buffer_);
  const GLsizei stride = kFloatsPerVertex * sizeof(float);
  gl.EnableVertexAttribArray(0);
  gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
  gl.EnableVertexAttribArray(1);
  // Byte offsets: the UV follows two 4-byte floats, and the colour below follows four.
  gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8));
  gl.EnableVertexAttribArray(2);
  gl.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(16));
  gl.BindVertexArray(0);
  // A plain coloured quad samples this single white pixel, so it shares the sprite shader: its
  // colour times 1 is unchanged.
  const unsigned char white[4] = {255, 255, 255, 255};
  gl.GenTextures(1, &white_);
  gl.BindTexture(GL_TEXTURE_2D, white_);
  gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  vertices_.reserve(6 * kFloatsPerVertex * 2048);
  batches_.reserve(256);
}

UiPass::~UiPass() {
  if (vao_) {
    gl_.DeleteVertexArrays(1, &vao_);
    gl_.DeleteBuffers(1, &buffer_);
    gl_.DeleteTextures(1, &white_);
  }
  // An id of 0 records an image that failed to load, so there is nothing to delete.
  for (auto& [name, id] : sprites_) {
    if (id)
      gl_.DeleteTextures(1, &id);
  }
}

bool UiPass::ready(std::string& error) const {
  error = error_;
  return error_.empty();
}

void UiPass::begin(int width, int height) {
  width_ = width;
  height_ = height;
  // Clearing keeps the vectors' capacity, so later frames can reuse the memory.
  vertices_.clear();
  batches_.clear();
}

void UiPass::push(float x0, float y0, float x1, float y1, Vec2 uv0, Vec2 uv1, Color c,
                  GLuint texture, bool text) {
  // Only neighbours in the stream merge. White, text, white makes three batches; joining the two
  // white ones would change what covers what. The first vertex is a vertex index, not a float
  // index: after three quads, 144 / 8 = 18.
  if (batches_.empty() || batches_.back().texture != texture || batches_.back().text != text)
    batches_.push_back({texture, text, vertices_.size() / kFloatsPerVertex, 0});
  // Two triangles that share the diagonal from (x0, y0) to (x1, y1).
  const float corners[6][4] = {{x0, y0, uv0.x, uv0.y}, {x1, y0, uv1.x, uv0.y},
                               {x1, y1, uv1.x, uv1.y}, {x0, y0, uv0.x, uv0.y},
                               {x1, y1, uv1.x, uv1.y}, {x0, y1, uv0.x, uv1.y}};
  for (const auto& v : corners)
    vertices_.insert(vertices_.end(), {v[0], v[1], v[2], v[3], c.r, c.g, c.b, c.a});
  batches_.back().count += 6;
}

void UiPass::quad(float x, float y, float w, float h, Color color, GLuint texture, Vec2 uv0,
                  Vec2 uv1) {
  push(x, y, x + w, y + h, uv0, uv1, color, texture ? texture : white_, false);
}

void UiPass::text(std::string_view s, float x, float y, float w, float h, int px, Color color,
                  TextAlign horizontal, TextAlign vertical, const Color* shadow) {
  if (!font_.isOpen() || s.empty() || px <= 0)
    return;
  // layout_ is a member reused for each text, so its lines hold good until the next call.
  layoutText(font_.face(), s, w, h, px, layout_);
  // The layout may have shrunk the text; ascent, shadow and glyphs below have to use the size that
  // was laid out.
  px = layout_.pixelSize;
  const float lineHeight = layout_.lineHeight;
  const float block = lineHeight * float(layout_.lineCount);
  // y grows upwards and the box starts at its bottom edge. With h = 100 and a block of 40, the
  // block's top is at y + 100, y + 70 or y + 40.
  const float top = vertical == TextAlign::Start    ? y + h
                    : vertical == TextAlign::Center ? y + (h + block) * 0.5f
                                                    : y + block;
  // A shadow a sixteenth of the size down and right, at least a pixel.
  const float drop = std::max(1.0f, std::round(float(px) / 16.0f));
  for (int l = 0; l < layout_.lineCount; ++l) {
    const TextLine& at = layout_.lines[std::size_t(l)];
    std::string_view line = s.substr(at.begin, at.end - at.begin);
    float pen = horizontal == TextAlign::Start    ? x
                : horizontal == TextAlign::Center ? x + (w - at.width) * 0.5f
                                                  : x + w - at.width;
    float baseline = top - font_.ascent(px) - lineHeight * float(l);
    // The shadow goes into the stream before its line, so the letters cover it. At 40 pixels it is
    // offset by round(2.5) = 3, at 10 pixels by the minimum of 1.
    if (shadow)
      glyphs(line, pen + drop, baseline - drop, px, *shadow);
    glyphs(line, pen, baseline, px, color);
  }
}

// Advances the pen by the same rule as measure() in the text layout, kerning first and then
// advance, so that drawn lines match the widths used to align them.
void UiPass::glyphs(std::string_view line, float pen, float baseline, int px, Color color) {
  std::uint32_t previous = 0;
  for (std::size_t i = 0; i < line.size();) {
    std::uint32_t cp = nextCodepoint(line, i);
    if (previous)
      pen += font_.kerning(previous, cp, px);
    const Glyph& g = font_.glyph(cp, px);
    if (!g.empty) {
      // Corners are rounded to whole pixels but the pen stays fractional, so rounding errors do
      // not add up along the line.
      push(std::round(pen + g.x0), std::round(baseline + g.y0), std::round(pen + g.x1),
           std::round(baseline + g.y1), {g.u0, g.v0}, {g.u1, g.v1}, color, font_.texture(), true);
    }
    pen += g.advance;
    previous = cp;
  }
}

// Uploads and draws what was pushed since begin(). An empty stream returns before touching GL
// state; otherwise depth testing, culling and blending are off on return.
void UiPass::end(RenderStats& stats) {
  if (batches_.empty())
    return;
  gl_.Viewport(0, 0, width_, height_);
  gl_.Disable(GL_DEPTH_TEST);
  gl_.Disable(GL_CULL_FACE);
  gl_.Enable(GL_BLEND);
  gl_.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  program_.use();
  Mat4 projection = Mat4::orthographic(float(width_), float(height_));
  gl_.UniformMatrix4fv(uProjection_, 1, GL_FALSE, projection.m);
  gl_.Uniform1i(uTexture_, 0);
  gl_.ActiveTexture(GL_TEXTURE0);
  gl_.BindVertexArray(vao_);
  gl_.BindBuffer(GL_ARRAY_BUFFER, buffer_);
  std::size_t bytes = vertices_.size() * sizeof(float);
  // Storage at least doubles when it grows, which keeps reallocations rare: from 1000 bytes, a
  // need of 1500 allocates 2000, and a need of 5000 allocates 5000.
  if (bytes > capacity_) {
    capacity_ = std::max(bytes, capacity_ * 2);
    gl_.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity_), nullptr, GL_STREAM_DRAW);
  }
  gl_.BufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), vertices_.data());
  // Matches neither 0 nor 1, so the first batch sets the uniform.
  int textMode = -1;
  for (const Batch& b : batches_) {
    if (int(b.text) != textMode) {
      textMode = int(b.text);
      gl_.Uniform1i(uTextMode_, textMode);
    }
    gl_.BindTexture(GL_TEXTURE_2D, b.texture);
    gl_.DrawArrays(GL_TRIANGLES, GLint(b.first), GLsizei(b.count));
    ++stats.drawCalls;
  }
  gl_.BindVertexArray(0);
  gl_.Disable(GL_BLEND);
}

// Returns the cached texture of a sprite image, loading it on first use. An empty name or a failed
// load gives 0, which quad() replaces with the white texture, so the element shows as a plain
// coloured box.
GLuint UiPass::spriteTexture(Run& run, const std::string& name, const GameObject& owner) {
  if (name.empty())
    return 0;
  auto it = sprites_.find(name);
  if (it != sprites_.end())
    return it->second;
  Image image;
  std::string error;
  GLuint id = 0;
  std::vector<std::uint8_t> bytes;
  // Names are relative to textures/ whether or not they say so: "a.png" and "textures/a.png" read
  // the same file, though they are cached separately.
  if (readContentFile(options_.contentDir,
                      name.starts_with("textures/") ? name : "textures/" + name, bytes, &error) &&
      decodeImage(bytes, image, error)) {
    gl_.GenTextures(1, &id);
    gl_.BindTexture(GL_TEXTURE_2D, id);
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // UVs run from the bottom on screen: flip once here.
    image.flipRows();
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, image.rgba.data());
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  } else {
    run.log().errorOnce("sprite:" + name,
                        owner.path() + ": sprite image \"" + name + "\": " + error);
  }
  // Failures are cached too, so a missing file is not read again on later frames.
  sprites_[name] = id;
  return id;
}

void UiPass::sceneActivated(Run& run) {
  // One attempt per pass: after a failure later scenes do not retry, and text() returns early.
  if (!fontTried_) {
    fontTried_ = true;
    if (!font_.open(options_.fontFile, fontError_))
      run.log().error("ui text will not show: " + fontError_);
  }
}

namespace {

void alignmentAxes(TextAlignment a, TextAlign& horizontal, TextAlign& vertical) {
  // The value counts row by row from the top, three to a row, and has to be within 0 to 8. For 5,
  // 5 % 3 = 2 gives End across and 5 / 3 = 1 gives Center down.
  int i = static_cast<int>(a);
  const TextAlign order[3] = {TextAlign::Start, TextAlign::Center, TextAlign::End};
  horizontal = order[i % 3];
  vertical = order[i / 3];
}

Color tint(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

// The atlas rasterises whole pixel sizes; a scaled-down size never vanishes.
int textPixelSize(const GameObject& o, int fontSize, float textScale) {
  // A size of 0 or less means no text, and text() skips it. Otherwise size 20 at object scale 0.5
  // and text scale 1.5 gives 15.
  if (fontSize <= 0)
    return 0;
  float scale = o.transform().lossyScale().y * textScale;
  return std::max(1, int(std::lround(float(fontSize) * scale)));
}

void UiPass::outline(const ScreenRect& r, float width, Color color) {
  // The frame lies wholly outside the rectangle. The bottom and top strips take the corners and
  // the side strips stop short of them, so no pixel is blended twice.
  Vec2 size = r.max - r.min;
  quad(r.min.x - width, r.min.y - width, size.x + 2 * width, width, color);
  quad(r.min.x - width, r.max.y, size.x + 2 * width, width, color);
  quad(r.min.x - width, r.min.y, width, size.y, color);
  quad(r.max.x, r.min.y, width, size.y, color);
}

// Draws an object, then its children, then its focus outline. An inactive or hidden touch-only
// object returns at once and takes its whole subtree with it; an object without a Rect draws
// nothing itself but still visits its children.
void UiPass::drawElement(Run& run, GameObject& o) {
  if (!o.activeInHierarchy())
    return;
  if (!touchControlsShown_ && isTouchOnly(o))
    return;
  if (const Rect* rect = o.getComponent<Rect>()) {
    ScreenRect r = rect->screenRect();
    Vec2 size = r.max - r.min;
    if (const UiImage* image = o.getComponent<UiImage>(); image && image->isActiveAndEnabled()) {
      const Sprite* sprite = image->sprite.get();
      Color color = sprite ? tint(image->color, sprite->color) : image->color;
      GLuint texture = 0;
      if (sprite)
        texture = spriteTexture(run, sprite->image, o);
      // A fully transparent image adds no quad.
      if (color.a > 0)
        quad(r.min.x, r.min.y, size.x, size.y, color, texture);
    }
    if (const Text* text = o.getComponent<Text>(); text && text->isActiveAndEnabled()) {
      TextAlign h, v;
      alignmentAxes(text->anchor(), h, v);
      const UiSystem* ui = run.system<UiSystem>();
      int px = textPixelSize(o, text->fontSize, ui ? ui->textScale : 1.0f);
      // The shadow's alpha follows the text's, so both fade together.
      const Color shadow{0, 0, 0, 0.75f * text->color.a};
      // The local variable text hides the method of that name, hence this->.
      this->text(text->shown(), r.min.x, r.min.y, size.x, size.y, px, text->color, h, v,
                 text->shadow ? &shadow : nullptr);
    }
  }
  // Children after their parent, in order: later siblings draw on top.
  for (std::size_t i = 0; i < o.transform().childCount(); ++i)
    drawElement(run, o.transform().child(i)->gameObject());
  // Around the button and over its label, so it reads on any backdrop.
  if (&o == focused_) {
    if (const Rect* rect = o.getComponent<Rect>()) {
      // Six units scaled with the object, but at least 3: a scale of 0.4 would give 2.4 and is
      // raised.
      float width = std::max(3.0f, 6 * o.transform().lossyScale().y);
      outline(rect->screenRect(), width, {1.0f, 0.93f, 0.55f, 1});
    }
  }
}

void UiPass::drawComponents(Run& run) {
  const UiSystem* ui = run.system<UiSystem>();
  if (!ui)
    return;
  // Refreshed before the walk, since drawElement() compares objects with this pointer.
  focused_ = ui->focus().focused();
  const InputSystem* input = run.system<InputSystem>();
  // Without an input system touch controls count as shown.
  touchControlsShown_ = !input || input->touchControlsShown();
  for (const Ref<Canvas>& canvas : ui->canvases()) {
    if (Canvas* c = canvas.get())
      drawElement(run, c->gameObject());
  }
}

void UiPass::draw(Run& run, int width, int height, RenderStats& stats) {
  if (!error_.empty())
    return;
  begin(width, height);
  drawComponents(run);
  end(stats);
}

}  // namespace qv
