#include "settings/drawing_board.h"

#include "settings/home_page.h"
#include "settings/settings_support.h"

QV_DEFINE_TYPE(画板, "画板", qv::Component)

void 画板::reflect(qv::TypeBuilder<画板>& type) {
  type.field("画版", &画板::画版).field("主画", &画板::主画).action("onl", &画板::onl);
}

void 画板::onl() {
  if (画版)
    画版->setActive(true);
  else
    settings::reportOnce(*this, "board", "画版 is not set");
  if (主画)
    主画->setActive(false);
  else
    settings::reportOnce(*this, "picture", "主画 is not set");
  主页::播放点击音效(run());
}
