/*
 * Lists the visible UI elements of a run with their place, kind and wrapped text, and writes them
 * as one JSON object per line. A walk goes down from each canvas, skips hidden branches and turns
 * objects with a Rect into elements, laying text out within its own rectangle. The report repeats
 * this on the frames its schedule names and, if asked, once more at the end of the run. Its
 * element list is refilled on each write, and the number of the last written frame prevents a
 * duplicate at the end.
 */
#include "app/layout_report.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "items/document_view.h"
#include "items/interaction_ray.h"
#include "platform/core/run.h"
#include "platform/input/input_system.h"
#include "platform/render/detail/ui_pass.h"
#include "platform/render/text_layout.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/joystick.h"
#include "platform/ui/slider.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "platform/ui/touch_only.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"

namespace qv {

const char* layoutKindName(LayoutKind kind) {
  switch (kind) {
    case LayoutKind::Text:
      return "text";
    case LayoutKind::Button:
      return "button";
    case LayoutKind::Slider:
      return "slider";
    case LayoutKind::Image:
      return "image";
    case LayoutKind::Marker:
      return "marker";
    case LayoutKind::Joystick:
      return "joystick";
  }
  return "image";
}

namespace {

// State of one pass over the UI tree. It holds references to the caller's run, font and output, so
// it must not outlive the call that builds it. The layout member is scratch space that each text
// overwrites.
struct Walk {
  Run& run;
  const FontFace& face;
  float textScale;
  bool touchControlsShown;
  // The buttons the game places over things in the world.
  const GameObject* markers[3];
  std::vector<LayoutElement>& out;
  TextLayout layout;

  bool isMarker(const GameObject& o) const {
    for (const GameObject* m : markers) {
      if (m == &o)
        return true;
    }
    return false;
  }

  // Fills in only what concerns the text: lines, fit and ink. When a control's label is passed,
  // the element keeps the control's own rectangle while the ink lies in the label's. The object
  // must have a Rect.
  void wrap(const GameObject& o, const Text& text, LayoutElement& e) {
    const ScreenRect r = o.getComponent<Rect>()->screenRect();
    const Vec2 size = r.max - r.min;
    const std::string_view shown = text.shown();
    layoutText(face, shown, size.x, size.y, textPixelSize(o, text.fontSize, textScale), layout);
    e.lines.clear();
    for (int l = 0; l < layout.lineCount; ++l) {
      const TextLine& line = layout.lines[std::size_t(l)];
      e.lines.emplace_back(shown.substr(line.begin, line.end - line.begin));
    }
    e.fits = layout.fits;
    e.brokeWord = layout.brokeWord;
    e.shadow = text.shadow;
    float widest = 0;
    for (int l = 0; l < layout.lineCount; ++l)
      widest = std::max(widest, layout.lines[std::size_t(l)].width);
    const float block = layout.lineHeight * float(layout.lineCount);
    // Placed as the UI pass places it: column and row of the alignment.
    const int a = static_cast<int>(text.anchor());
    // The remainder by 3 is the column and the quotient the row, so 4 is the centre. In a
    // rectangle from x 100 to 300, text 80 wide starts at 100 + (200 - 80) / 2 = 160.
    const float x = a % 3 == 0   ? r.min.x
                    : a % 3 == 1 ? r.min.x + (size.x - widest) * 0.5f
                                 : r.max.x - widest;
    // y grows upwards, so top is the larger value. For a rectangle from 0 to 50 and a block 20
    // high, the middle row gives (50 + 20) / 2 = 35, and the ink spans 15 to 35.
    const float top = a / 3 == 0   ? r.max.y
                      : a / 3 == 1 ? r.min.y + (size.y + block) * 0.5f
                                   : r.min.y + block;
    e.ink = {{x, top - block}, {x + widest, top}};
  }

  // The first shown text at or below `o`: a control's label.
  const GameObject* label(const GameObject& o) const {
    // Searches depth first, the object itself before its children, so a control that carries its
    // own text is its own label.
    if (!o.activeInHierarchy())
      return nullptr;
    if (const Text* t = o.getComponent<Text>(); t && t->isActiveAndEnabled() && !t->shown().empty())
      return &o;
    for (std::size_t i = 0; i < o.transform().childCount(); ++i) {
      if (const GameObject* found = label(o.transform().child(i)->gameObject()))
        return found;
    }
    return nullptr;
  }

  void visit(const GameObject& o) {
    if (!o.activeInHierarchy())
      return;
    // Returning here drops the whole branch. An object that merely lacks a Rect is not listed, but
    // its children are still visited.
    if (!touchControlsShown && isTouchOnly(o))
      return;
    if (const Rect* rect = o.getComponent<Rect>())
      element(o, *rect);
    for (std::size_t i = 0; i < o.transform().childCount(); ++i)
      visit(o.transform().child(i)->gameObject());
  }

  void element(const GameObject& o, const Rect& rect) {
    LayoutElement e;
    e.object = &o;
    e.rect = rect.screenRect();
    const Button* button = o.getComponent<Button>();
    const Slider* slider = o.getComponent<Slider>();
    const Text* text = o.getComponent<Text>();
    const UiImage* image = o.getComponent<UiImage>();
    bool drawn = true;
    // The order of the tests is the precedence when an object carries several components. A
    // disabled one does not count, so a button switched off falls through to its text or image.
    if (const Joystick* stick = o.getComponent<Joystick>(); stick && stick->isActiveAndEnabled()) {
      e.kind = LayoutKind::Joystick;
      e.interactive = true;
    } else if (button && button->isActiveAndEnabled()) {
      e.kind = isMarker(o) ? LayoutKind::Marker : LayoutKind::Button;
      e.interactive = button->interactable;
    } else if (slider && slider->isActiveAndEnabled()) {
      e.kind = LayoutKind::Slider;
      e.interactive = slider->interactable;
    } else if (text && text->isActiveAndEnabled() && !text->shown().empty()) {
      e.kind = LayoutKind::Text;
      wrap(o, *text, e);
    } else {
      e.kind = LayoutKind::Image;
      // Objects reaching this branch without a visible image are plain containers and are left out
      // at the end.
      drawn = image && image->isActiveAndEnabled() && image->color.a > 0;
    }
    if (image && image->isActiveAndEnabled()) {
      const Sprite* sprite = image->sprite.get();
      // Image and sprite alpha multiply: 0.5 and 0.8 give 0.4. This applies to each kind of
      // element, as a button usually has an image behind it.
      e.opacity = image->color.a * (sprite ? sprite->color.a : 1);
    }
    if (e.kind == LayoutKind::Button || e.kind == LayoutKind::Marker ||
        e.kind == LayoutKind::Slider) {
      if (const GameObject* l = label(o))
        wrap(*l, *l->getComponent<Text>(), e);
    }
    if (!drawn)
      return;
    e.path = o.path();
    out.push_back(std::move(e));
  }
};

}  // namespace

// The list is emptied first, so without a UI system the caller gets an empty result and not the
// previous one. Elements point to live objects and should be used before those can go away.
void collectLayout(Run& run, const FontFace& face, std::vector<LayoutElement>& out) {
  out.clear();
  const UiSystem* ui = run.system<UiSystem>();
  if (!ui)
    return;
  const InputSystem* input = run.system<InputSystem>();
  const 射线检测* ray = run.findComponent<射线检测>();
  const 文档查看* document = run.findComponent<文档查看>();
  // Without an input system the touch controls count as shown. Marker slots may be null; they are
  // compared with the address of a real object and so match nothing.
  Walk walk{run,
            face,
            ui->textScale,
            !input || input->touchControlsShown(),
            {ray ? ray->跟随物体1.get() : nullptr, ray ? ray->跟随物体2.get() : nullptr,
             document ? document->跟随.get() : nullptr},
            out,
            {}};
  for (const Ref<Canvas>& canvas : ui->canvases()) {
    if (const Canvas* c = canvas.get())
      walk.visit(c->gameObject());
  }
}

// Rectangles have their origin at the lower left, while the line gives x, distance from the top,
// width and height. On a screen 720 high, an upper edge at 700 is written as 20.
std::string layoutLine(long long frame, const LayoutElement& e, float screenHeight) {
  const Vec2 size = e.rect.max - e.rect.min;
  // A tenth of a pixel says all a tester needs.
  auto tenths = [](float v) { return std::round(double(v) * 10) / 10; };
  nlohmann::ordered_json line = {
      {"event", "layout"},
      {"frame", frame},
      {"path", e.path},
      {"kind", layoutKindName(e.kind)},
      {"rect",
       {tenths(e.rect.min.x), tenths(screenHeight - e.rect.max.y), tenths(size.x), tenths(size.y)}},
  };
  // A text element carries its lines even when there are none; other kinds get the key only if
  // they have a label.
  if (!e.lines.empty() || e.kind == LayoutKind::Text)
    line["lines"] = e.lines;
  // The replace handler substitutes invalid UTF-8, where the default one would throw in the middle
  // of a report.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

LayoutReport::~LayoutReport() {
  // Closes only a stream that was handed over; a borrowed one such as stdout is flushed and left
  // open.
  if (closeOut_ && out_)
    std::fclose(out_);
  else if (out_)
    std::fflush(out_);
}

void LayoutReport::write(Run& run) {
  lastWritten_ = run.time().frameCount;
  const InputSystem* input = run.system<InputSystem>();
  // Without an input system the height is 0, so the distances from the top come out as negated
  // upper edges.
  const float height = input ? float(input->screenHeight()) : 0;
  collectLayout(run, face_, elements_);
  for (const LayoutElement& e : elements_) {
    std::string line = layoutLine(lastWritten_, e, height);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), out_);
  }
}

void LayoutReport::endFrame(Run& run) {
  if (schedule_.due(run.time().frameCount))
    write(run);
}

void LayoutReport::finish(Run& run) {
  // If endFrame has already written this frame count, nothing is repeated.
  if (schedule_.atEnd && lastWritten_ != run.time().frameCount)
    write(run);
}

}  // namespace qv
