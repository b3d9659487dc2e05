/*
 * Shows a subtitle panel while the player is near and a sight ray reaches them, and hides it
 * beyond that distance. With a positive display time, the text appears once per visit, fades and
 * goes; otherwise it stays until the player leaves.
 */
#include "story/area_subtitle.h"

#include <algorithm>

#include "common/sight.h"
#include "platform/ui/text.h"

QV_DEFINE_TYPE(区域字幕, "区域字幕", qv::Component)

void 区域字幕::reflect(qv::TypeBuilder<区域字幕>& type) {
  type.field("自身", &区域字幕::自身)
      .field("射线检测距离", &区域字幕::射线检测距离)
      .field("玩家", &区域字幕::玩家)
      .field("字幕", &区域字幕::字幕)
      .field("字幕文字", &区域字幕::字幕文字)
      .field("字幕内容", &区域字幕::字幕内容)
      .field("显示时间", &区域字幕::显示时间);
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
  if (d < 射线检测距离) {
    if (!自身)
      common::reportMissing(*this, faults_, "自身");
    // A ray that hits nothing leaves the panel as it was.
    else if (显示时间 > 0)
      showForAWhile();
    else if (common::sightRayHits(*this, *自身, 玩家->position()))
      show();
  } else {
    // Leaving ends the visit, so the next entry shows the text again.
    inside_ = false;
    字幕->setActive(false);
  }
}

// An area's name greets the player and goes; staying in the area does not
// keep it over the view.
void 区域字幕::showForAWhile() {
  if (!inside_) {
    // Without a hit inside_ stays false, so the ray is tried again next frame.
    if (!common::sightRayHits(*this, *自身, 玩家->position()))
      return;
    inside_ = true;
    shownFor_ = 0;
    show();
    // Leaving in mid-fade hides the panel with its text still dim, so entry restores it.
    setAlpha(1);
    return;
  }
  if (shownFor_ >= 显示时间)
    return;
  shownFor_ += run().time().deltaTime;
  if (shownFor_ >= 显示时间) {
    字幕->setActive(false);
    setAlpha(1);
    return;
  }
  // Above 1, and so held at full, until the last kFadeSeconds; then it falls evenly to 0.
  setAlpha(std::clamp((显示时间 - shownFor_) / kFadeSeconds, 0.0f, 1.0f));
}

void 区域字幕::setAlpha(float factor) {
  if (!字幕文字)
    return;
  // Taken before the first change, so that fades scale the authored alpha and do not compound.
  if (textAlpha_ < 0)
    textAlpha_ = 字幕文字->color.a;
  字幕文字->color.a = textAlpha_ * factor;
}

void 区域字幕::show() {
  if (字幕文字)
    字幕文字->text = 字幕内容;
  else
    common::reportMissing(*this, faults_, "字幕文字");
  字幕->setActive(true);
}
