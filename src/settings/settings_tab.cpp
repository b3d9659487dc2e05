#include "settings/settings_tab.h"

#include <algorithm>

#include "platform/ui/ui_image.h"

QV_DEFINE_TYPE(设置标签, "设置标签", qv::Component)

void 设置标签::reflect(qv::TypeBuilder<设置标签>& type) {
  type.field("分页", &设置标签::分页)
      .field("页面", &设置标签::页面)
      .action("打开", &设置标签::打开);
}

void 设置标签::打开() {
  if (!分页) {
    common::reportMissing(*this, "分页");
    return;
  }
  if (!页面) {
    common::reportMissing(*this, "页面");
    return;
  }
  分页->show(页面.get());
}

void 设置标签::start() {
  if (const qv::UiImage* image = getComponent<qv::UiImage>())
    authored_ = image->color;
}

// Written only when the page shows or hides, not every frame.
void 设置标签::lateUpdate() {
  qv::UiImage* image = getComponent<qv::UiImage>();
  const qv::GameObject* page = 页面.get();
  if (!image || !page)
    return;
  const int lit = page->activeSelf() ? 1 : 0;
  if (lit == lit_)
    return;
  lit_ = lit;
  // Lit: the authored colour brought most of the way to the panel's gold.
  const qv::Color gold{0.62f, 0.48f, 0.16f, 1};
  auto toward = [](float a, float b) { return a + (b - a) * 0.75f; };
  image->color = lit ? qv::Color{toward(authored_.r, gold.r), toward(authored_.g, gold.g),
                                 toward(authored_.b, gold.b), std::max(authored_.a, gold.a)}
                     : authored_;
}
