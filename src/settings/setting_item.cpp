/*
 * Shows one setting's stored value on an optional slider and label, and passes button steps and
 * slider moves on to the store. Starting, being enabled and stepping all redraw the whole row. A
 * slider move rewrites just the label, as the slider already stands at the new value.
 */
#include "settings/setting_item.h"

#include "settings/setting_catalog.h"

QV_DEFINE_TYPE(设置项, "设置项", qv::Component)

void 设置项::reflect(qv::TypeBuilder<设置项>& type) {
  type.field("设置", &设置项::设置)
      .field("滑条", &设置项::滑条)
      .field("数值", &设置项::数值)
      .action("切换", &设置项::切换)
      .action("取滑条值", &设置项::取滑条值)
      .action("刷新", &设置项::刷新);
}

const settings::SettingInfo* 设置项::setting() {
  const settings::SettingInfo* s = settings::findSetting(设置);
  if (!s)
    common::reportFault(*this, faults_, "设置", "\"" + 设置 + "\" is no setting");
  return s;
}

void 设置项::start() {
  刷新();
}

// Another row (the language) may have changed what this one shows.
void 设置项::onEnable() {
  刷新();
}

void 设置项::刷新() {
  const settings::SettingInfo* s = setting();
  if (!s)
    return;
  if (qv::Slider* slider = 滑条.get()) {
    // Raised before the bounds as well as the value: 取滑条值 returns while it is up, so a change
    // action fired during these lines writes nothing back to the store.
    showing_ = true;
    slider->minValue = s->min;
    slider->maxValue = s->max;
    slider->setValue(settings::readSetting(run(), *s));
    showing_ = false;
  }
  if (qv::Text* label = 数值.get())
    label->text = settings::settingLabel(run(), *s);
}

void 设置项::切换() {
  if (const settings::SettingInfo* s = setting()) {
    settings::stepSetting(*this, *s);
    刷新();
  }
}

void 设置项::取滑条值() {
  if (showing_)
    return;
  const settings::SettingInfo* s = setting();
  if (!s)
    return;
  if (!滑条) {
    common::reportMissing(*this, faults_, "滑条");
    return;
  }
  settings::writeSetting(*this, *s, 滑条->value());
  if (qv::Text* label = 数值.get())
    label->text = settings::settingLabel(run(), *s);
}
