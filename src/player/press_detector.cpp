/*
 * Turns pointer down and up events into a flag others can poll, cleared at start.
 */
#include "player/press_detector.h"

QV_DEFINE_TYPE(按下检测, "按下检测", qv::Component)

void 按下检测::reflect(qv::TypeBuilder<按下检测>& type) {
  type.field("b", &按下检测::b);
}

void 按下检测::start() {
  b = false;
}

void 按下检测::onPointerDown(const qv::PointerEvent&) {
  b = true;
}

void 按下检测::onPointerUp(const qv::PointerEvent&) {
  b = false;
}
