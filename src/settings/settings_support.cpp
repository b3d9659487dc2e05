/*
 * Gives the settings components a once-only fault report and a search for the touch look.
 */
#include "settings/settings_support.h"

#include <string>

#include "player/touch_look.h"

namespace settings {

void reportOnce(const qv::Component& c, std::string_view fault, std::string_view message) {
  const std::string path = c.gameObject().path();
  // The key leaves out the message, so the same fault reported with other wording counts as
  // already reported.
  c.run().log().errorOnce(path + "|" + c.type().name + "|" + std::string(fault),
                          path + ": " + c.type().name + ": " + std::string(message));
}

滑动* touchLook(const qv::Run& run) {
  qv::GameObject* camera = run.find("角色/空/摄像机");
  return camera ? camera->getComponent<滑动>() : nullptr;
}

}  // namespace settings
