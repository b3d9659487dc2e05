#include "flow/new_game_script.h"

#include "common/keys.h"
#include "common/scene_requests.h"
#include "common/stores.h"
#include "platform/storage/save_store.h"

QV_DEFINE_TYPE(新游戏脚本, "新游戏脚本", qv::Component)

void 新游戏脚本::reflect(qv::TypeBuilder<新游戏脚本>& type) {
  type.field("存档判定数值", &新游戏脚本::存档判定数值)
      .field("场景序号", &新游戏脚本::场景序号)
      .field("继续按钮", &新游戏脚本::继续按钮)
      .field("原新游戏按钮", &新游戏脚本::原新游戏按钮)
      .field("覆盖存档画布", &新游戏脚本::覆盖存档画布)
      .field("教学关卡画布", &新游戏脚本::教学关卡画布)
      .field("教学关卡", &新游戏脚本::教学关卡)
      .field("此画布", &新游戏脚本::此画布)
      .action("新游戏按钮主", &新游戏脚本::新游戏按钮主)
      .action("新游戏按钮", &新游戏脚本::新游戏按钮)
      .action("进入教学", &新游戏脚本::进入教学)
      .action("继续游戏按钮", &新游戏脚本::继续游戏按钮)
      .action("有存档新游戏按钮", &新游戏脚本::有存档新游戏按钮)
      .action("取消覆盖", &新游戏脚本::取消覆盖)
      .action("取消教学关卡覆盖", &新游戏脚本::取消教学关卡覆盖);
}

// Every frame, so a scene authored the other way round is put right at once.
void 新游戏脚本::update() {
  if (存档判定() == 0) {
    hide(继续按钮, "继续按钮");
    show(原新游戏按钮, "原新游戏按钮");
  }
  if (存档判定() == 1) {
    show(继续按钮, "继续按钮");
    hide(原新游戏按钮, "原新游戏按钮");
  }
}

void 新游戏脚本::新游戏按钮主() {
  hide(此画布, "此画布");
  show(教学关卡画布, "教学关卡画布");
}

void 新游戏脚本::新游戏按钮() {
  if (qv::SaveStore* store = common::saveStore(*this))
    store->deleteFile(saveFile::kName);
  if (存档判定数值)
    存档判定数值->是否有存档 = 0;
  common::loadScene(*this, 场景序号);
}

void 新游戏脚本::进入教学() {
  common::loadScene(*this, 教学关卡);
}

void 新游戏脚本::继续游戏按钮() {
  common::loadScene(*this, 场景序号);
}

void 新游戏脚本::有存档新游戏按钮() {
  hide(此画布, "此画布");
  show(覆盖存档画布, "覆盖存档画布");
}

void 新游戏脚本::取消覆盖() {
  show(此画布, "此画布");
  hide(覆盖存档画布, "覆盖存档画布");
}

void 新游戏脚本::取消教学关卡覆盖() {
  show(此画布, "此画布");
  hide(教学关卡画布, "教学关卡画布");
}
