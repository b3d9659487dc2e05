/*
 * Compares the player's distance with the zone radius each frame, and inside it casts a sight ray
 * before writing the subtitle and showing its panel. A missing player or panel ends the update
 * early, while a missing text is reported and the panel still shown.
 */
#include "story/area_subtitle.h"

#include "common/sight.h"
#include "platform/ui/text.h"

QV_DEFINE_TYPE(区域字幕, "区域字幕", qv::Component)

void 区域字幕::reflect(qv::TypeBuilder<区域字幕>& type) {
  type.field("自身", &区域字幕::自身)
      .field("射线检测距离", &区域字幕::射线检测距离)
      .field("玩家", &区域字幕::玩家)
      .field("字幕", &区域字幕::字幕)
      .field("字幕文字", &区域字幕::字幕文字)
      .field("字幕内容", &区域字幕::字幕内容);
}

void 区域字幕::update() {
  if (!玩家) {
    common::reportMissing(*this, faults_, "玩家");
    return;
  }
  if (!字幕) {
    common::reportMissing(*this, faults_, "字幕");
    return;
  }
  const float d = qv::distance(transform().position(), 玩家->position());
  // With a radius of 5, a distance of 4.9 goes on to the ray and exactly 5 hides the panel.
  if (d < 射线检测距离) {
    if (!自身)
      common::reportMissing(*this, faults_, "自身");
    // A ray that hits nothing leaves the panel as it was.
    else if (common::sightRayHits(*this, *自身, 玩家->position()))
      show();
  } else {
    字幕->setActive(false);
  }
}

void 区域字幕::show() {
  if (字幕文字)
    字幕文字->text = 字幕内容;
  else
    common::reportMissing(*this, faults_, "字幕文字");
  字幕->setActive(true);
}
