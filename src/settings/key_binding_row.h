#pragma once
// A row of the settings page for one action of content/input/bindings.json
// (`动作`, e.g. "interact", or a way to walk, "forward"): it shows the keys
// and controller buttons bound to it, and `绑定按键` / `绑定手柄` wait for the
// next key or button, which then becomes the action's only one. A key
// another action held is swapped: that action takes this one's old keys,
// and the page's "说明" line says so. The change goes into the player's
// table in the preference "按键绑定" (keys it took over from the defaults
// are unbound there with ""), and the game binds it at once. `恢复默认`
// gives the action its default keys back. Escape stops the wait.

#include <string>

#include "common/fault.h"
#include "platform/core/json_value.h"
#include "platform/core/run.h"
#include "platform/input/input_system.h"
#include "platform/ui/text.h"

class 按键绑定项 : public qv::Component {
  QV_TYPE(按键绑定项)
 public:
  std::string 动作;
  qv::Ref<qv::Text> 按键;
  qv::Ref<qv::Text> 手柄;

  void start() override;
  void update() override;
  void onDisable() override;

  void 绑定按键();
  void 绑定手柄();
  void 恢复默认();
  void 刷新();

  // What the page shows for the keys ("keys") or buttons ("controller")
  // bound to `动作`: "E / F", or the key "未绑定".
  std::string boundNames(std::string_view device);

  static constexpr const char* kNoteName = "说明";

 private:
  // Where `动作`'s entries for a device live: "walk" for a way to walk.
  std::string_view sectionOf(std::string_view device) const;
  void refreshPage();
  void say(std::string key, std::string value);
  void await(qv::InputSystem::Capture what);
  void bind(std::string_view device, const std::string& code);
  qv::JsonValue defaults();
  qv::JsonValue own();
  void storeOwn(const qv::JsonValue& table);

  qv::InputSystem::Capture waiting_ = qv::InputSystem::Capture::None;
  common::FaultMemo faults_;
};
