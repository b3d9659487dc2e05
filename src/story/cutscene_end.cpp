#include "story/cutscene_end.h"

#include "player/global_references.h"

QV_DEFINE_TYPE(结束剧情, "结束剧情", qv::Component)

void 结束剧情::reflect(qv::TypeBuilder<结束剧情>& type) {
  type.field("时间", &结束剧情::时间)
      .field("跳过时间", &结束剧情::跳过时间)
      .field("画布1", &结束剧情::画布1)
      .field("画布2", &结束剧情::画布2)
      .field("玩家", &结束剧情::玩家)
      .action("提前跳过", &结束剧情::提前跳过);
}

void 结束剧情::start() {
  时间 = 0;
  holdAttacks();
}

void 结束剧情::update() {
  时间 += run().time().deltaTime;
  if (时间 >= 跳过时间)
    提前跳过();
}

void 结束剧情::提前跳过() {
  if (ended_)
    return;
  ended_ = true;
  common::setActive(*this, 画布1, "画布1", true);
  common::setActive(*this, 画布2, "画布2", true);
  common::setActive(*this, 玩家, "玩家", true);
  restoreAttacks();
  run().destroy(gameObject());
}

// Through the shared instance: the player canvas that carries it may be one
// of the canvases switched off, and searches skip inactive objects.
void 结束剧情::holdAttacks() {
  全局变量* global = 全局变量::instance(run()).get();
  if (!global)
    return;
  global_ = global;
  attacksBefore_ = global->玩家是否可被袭击者攻击;
  global->玩家是否可被袭击者攻击 = false;
}

// Only while the flag still holds what the cut-scene set: another story that
// allowed attacks meanwhile is the last writer, and its word stands.
void 结束剧情::restoreAttacks() {
  if (global_ && !global_->玩家是否可被袭击者攻击)
    global_->玩家是否可被袭击者攻击 = attacksBefore_;
}
