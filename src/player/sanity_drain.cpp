/*
 * Lowers the sanity slider at a per-second rate scaled by the frame time, so frame rate does not
 * matter: at rate 2, a 0.05 s frame takes 0.1.
 */
#include "player/sanity_drain.h"

#include "common/fault.h"
#include "platform/ui/slider.h"

QV_DEFINE_TYPE(san值逻辑, "san值逻辑", qv::Component)

void san值逻辑::reflect(qv::TypeBuilder<san值逻辑>& type) {
  type.field("san滑动条", &san值逻辑::san滑动条).field("每秒扣除", &san值逻辑::每秒扣除);
}

void san值逻辑::update() {
  扣除每秒san值();
}

void san值逻辑::扣除每秒san值() {
  if (!san滑动条) {
    common::reportMissing(*this, faults_, "san滑动条");
    return;
  }
  san滑动条->setValue(san滑动条->value() - 每秒扣除 * run().time().deltaTime);
}
