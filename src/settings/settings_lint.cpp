/*
 * Registers content checks that report a settings row whose key the catalogue lacks or whose label
 * is unset, and a key-binding row with an empty action name.
 */
#include "settings/settings_lint.h"

#include "settings/key_binding_row.h"
#include "settings/setting_catalog.h"
#include "settings/setting_item.h"

void addSettingsLintChecks(qv::LintChecks& checks) {
  checks.add<设置项>([](const 设置项& row, qv::LintReporter& report) {
    if (!settings::findSetting(row.设置))
      report.error("设置", "\"" + row.设置 + "\" is no setting of the settings page");
    if (!row.数值)
      report.error("数值", "not set: the row would not show its value");
  });
  checks.add<按键绑定项>([](const 按键绑定项& row, qv::LintReporter& report) {
    if (row.动作.empty())
      report.error("动作", "names no action of input/bindings.json");
  });
}
