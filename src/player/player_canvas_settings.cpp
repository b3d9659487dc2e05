#include "player/player_canvas_settings.h"

#include "player/touch_look.h"

QV_DEFINE_TYPE(玩家画布设置, "玩家画布设置", qv::Component)

void 玩家画布设置::reflect(qv::TypeBuilder<玩家画布设置>& type) {
  type.field("设置画布", &玩家画布设置::设置画布)
      .field("跑步", &玩家画布设置::跑步)
      .action("开启ui画布", &玩家画布设置::开启ui画布);
}

void 玩家画布设置::开启ui画布() {
  qv::GameObject* camera = run().find("角色/空/摄像机");
  if (滑动* look = camera ? camera->getComponent<滑动>() : nullptr)
    look->是否滑动 = false;
  else
    run().log().errorOnce(
        "玩家画布设置/look",
        gameObject().path() + ": 玩家画布设置.开启ui画布: no 滑动 on 角色/空/摄像机");
  gameObject().setActive(false);
  if (设置画布)
    设置画布->setActive(true);
  else
    run().log().errorOnce("玩家画布设置/settings",
                          gameObject().path() + ": 玩家画布设置.设置画布 is not set");
}
