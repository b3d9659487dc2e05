#include "settings/settings_lint.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/content_files.h"
#include "platform/core/game_object.h"
#include "platform/core/json_value.h"
#include "settings/key_binding_row.h"
#include "settings/setting_catalog.h"
#include "settings/setting_item.h"

namespace {

// The action names of the table's "actions" and the ways to walk its "walk"
// section binds keys to (none without a table); not
// known without a content folder or when the table does not parse, whose
// faults are the input layer's to report.
std::optional<std::vector<std::string>> boundActions(const std::filesystem::path& contentDir) {
  if (contentDir.empty())
    return std::nullopt;
  std::vector<std::string> names;
  std::string text;
  if (!qv::readTextFile(contentDir / "input" / "bindings.json", text))
    return names;
  qv::JsonValue table;
  qv::JsonParseError error;
  if (!qv::parseJson(text, table, error))
    return std::nullopt;
  if (const qv::JsonValue* actions = table.get("actions")) {
    for (const qv::JsonMember& m : actions->members)
      names.push_back(m.key);
  }
  if (const qv::JsonValue* walk = table.get("walk")) {
    for (const qv::JsonMember& m : walk->members) {
      if (m.value.isString() &&
          std::find(names.begin(), names.end(), m.value.string) == names.end())
        names.push_back(m.value.string);
    }
  }
  return names;
}

// A row prefab leaves its setting or action empty for each instance to
// give; the instances' copies in the scenes are checked.
bool leftToInstances(const qv::Component& row, const std::string& key) {
  return key.empty() && !row.gameObject().scene();
}

}  // namespace

void addSettingsLintChecks(qv::LintChecks& checks, const std::filesystem::path& contentDir) {
  checks.add<设置项>([](const 设置项& row, qv::LintReporter& report) {
    if (!leftToInstances(row, row.设置) && !settings::findSetting(row.设置))
      report.error("设置", "\"" + row.设置 + "\" is no setting of the settings page");
    if (!row.数值)
      report.error("数值", "not set: the row would not show its value");
  });
  checks.add<按键绑定项>(
      [actions = boundActions(contentDir)](const 按键绑定项& row, qv::LintReporter& report) {
        if (leftToInstances(row, row.动作))
          return;
        if (row.动作.empty()) {
          report.error("动作", "names no action of input/bindings.json");
          return;
        }
        if (actions && std::find(actions->begin(), actions->end(), row.动作) == actions->end())
          report.error("动作", "\"" + row.动作 + "\" is no action of input/bindings.json");
      });
}
