/*
 * Opens the tab's page through the linked page switcher, reporting and stopping at the first link
 * that is unset.
 */
#include "settings/settings_tab.h"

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
