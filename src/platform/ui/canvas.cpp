#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/run.h"
#include "platform/ui/rect.h"
#include "platform/ui/ui_system.h"

namespace qv {

QV_DEFINE_TYPE(Canvas, "Canvas", Component)

void Canvas::reflect(TypeBuilder<Canvas>& type) {
  type.field("sortOrder", &Canvas::sortOrder)
      .field("referenceWidth", &Canvas::referenceWidth)
      .field("referenceHeight", &Canvas::referenceHeight)
      .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .field("fitInside", &Canvas::fitInside);
}

namespace {

bool positive(Vec2 v) {
  return v.x > 0 && v.y > 0;
}

}  // namespace

float Canvas::scaleFor(Vec2 screen, Vec2 reference, float matchWidthOrHeight) {
  if (!positive(screen) || !positive(reference))
    return 1;
  float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  float logWidth = std::log2(screen.x / reference.x);
  float logHeight = std::log2(screen.y / reference.y);
  float blended = std::exp2(logWidth + (logHeight - logWidth) * m);
  // Upright, a landscape layout's corners would meet in the middle: the
  // reference's width stays on the screen, the height takes the rest.
  if (screen.y > screen.x && reference.x > reference.y)
    return std::min(blended, screen.x / reference.x);
  return blended;
}

void Canvas::fitScreen(Vec2 screen) {
  // No window yet: nothing to lay out for.
  if (!positive(screen))
    return;
  bool first = size_ == Vec2{};
  if (first)
    firstScreen_ = screen;
  Vec2 authored{referenceWidth, referenceHeight};
  Vec2 reference = positive(authored) ? authored : firstScreen_;
  if (!first && screen == screen_ && reference == reference_ && matchWidthOrHeight == match_ &&
      fitInside == fitInside_)
    return;
  if (first) {
    size_ = reference;
    transform().setPosition({});
    transform().setRotation(Quat::identity());
  }
  screen_ = screen;
  reference_ = reference;
  match_ = matchWidthOrHeight;
  fitInside_ = fitInside;
  float scale = fitInside ? std::min(screen.x / reference.x, screen.y / reference.y)
                          : scaleFor(screen, reference, matchWidthOrHeight);
  if (Vec3 s{scale, scale, 1}; !(transform().localScale() == s))
    transform().setLocalScale(s);
  // Taken from the aspect ratios alone, so a screen of the reference's shape
  // gives exactly the reference size and moves nothing.
  float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  float aspect = std::log2((screen.x * reference.y) / (screen.y * reference.x));
  Vec2 local{reference.x * std::exp2(m * aspect), reference.y * std::exp2((m - 1) * aspect)};
  // Scaled down to keep the reference on the screen: the rest is margin.
  if (std::abs(local.x * scale - screen.x) > 0.5f)
    local = {screen.x / scale, screen.y / scale};
  if (Rect* r = getComponent<Rect>()) {
    r->pivot = {0, 0};
    r->size = local;
  }
  if (local == size_)
    return;
  Vec2 delta = local - size_;
  size_ = local;
  propagateResize(transform(), delta, {0, 0});
}

void Canvas::onEnable() {
  if (UiSystem* ui = run().system<UiSystem>())
    ui->addCanvas(*this);
}

void Canvas::onDisable() {
  if (UiSystem* ui = run().system<UiSystem>())
    ui->removeCanvas(*this);
}

}  // namespace qv
