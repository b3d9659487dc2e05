/*
 * Activates the page that matches the requested object and deactivates the others, skipping unset
 * links.
 */
#include "settings/settings_pages.h"

QV_DEFINE_TYPE(设置分页, "设置分页", qv::Component)

void 设置分页::reflect(qv::TypeBuilder<设置分页>& type) {
  type.field("页面", &设置分页::页面);
}

void 设置分页::onEnable() {
  // An unset first entry also gives null, which hides every page that is linked.
  show(页面.empty() ? nullptr : 页面.front().get());
}

void 设置分页::show(const qv::GameObject* page) {
  for (const qv::Ref<qv::GameObject>& p : 页面) {
    if (qv::GameObject* o = p.get())
      o->setActive(o == page);
  }
}
