/*
 * Shows one assigned object, hides the other, then plays the click sound through the shared home
 * page.
 */
#include "settings/drawing_board.h"

#include "common/fault.h"
#include "settings/home_page.h"

QV_DEFINE_TYPE(画板, "画板", qv::Component)

void 画板::reflect(qv::TypeBuilder<画板>& type) {
  type.field("画版", &画板::画版).field("主画", &画板::主画).action("onl", &画板::onl);
}

void 画板::onl() {
  common::setActive(*this, 画版, "画版", true);
  common::setActive(*this, 主画, "主画", false);
  主页::播放点击音效(run());
}
