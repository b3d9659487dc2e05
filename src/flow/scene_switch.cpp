/*
 * Exposes `onload` as a named action that requests the scene configured in `场景序号`.
 */
#include "flow/scene_switch.h"

#include "common/scene_requests.h"

QV_DEFINE_TYPE(场景转换, "场景转换", qv::Component)

void 场景转换::reflect(qv::TypeBuilder<场景转换>& type) {
  type.field("场景序号", &场景转换::场景序号).action("onload", &场景转换::onload);
}

void 场景转换::onload() {
  common::loadScene(*this, 场景序号);
}
