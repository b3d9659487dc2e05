#include "platform/ui/canvas.h"

#include "platform/core/run.h"
#include "platform/ui/rect.h"
#include "platform/ui/ui_system.h"

namespace qv {

QV_DEFINE_TYPE(Canvas, "Canvas", Component)

void Canvas::reflect(TypeBuilder<Canvas>& type) {
  type.field("sortOrder", &Canvas::sortOrder)
      .field("referenceWidth", &Canvas::referenceWidth)
      .field("referenceHeight", &Canvas::referenceHeight);
}

void Canvas::fitScreen(Vec2 screen) {
  if (size_ == Vec2{}) {
    bool hasReference = referenceWidth > 0 && referenceHeight > 0;
    size_ = hasReference ? Vec2{referenceWidth, referenceHeight} : screen;
    transform().setPosition({});
    transform().setRotation(Quat::identity());
  }
  if (Rect* r = getComponent<Rect>()) {
    r->pivot = {0, 0};
    r->size = screen;
  }
  if (screen == size_)
    return;
  Vec2 delta = screen - size_;
  size_ = screen;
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
