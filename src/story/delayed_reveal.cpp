/*
 * Counts scaled frame time and, on reaching the delay, activates the linked object and plays the
 * sound found at start.
 */
#include "story/delayed_reveal.h"

#include "platform/audio/audio_source.h"

QV_DEFINE_TYPE(ui画布代码, "ui画布代码", qv::Component)

void ui画布代码::reflect(qv::TypeBuilder<ui画布代码>& type) {
  type.field("sj", &ui画布代码::sj)
      .field("kaishishijian", &ui画布代码::kaishishijian)
      .field("shifouzhiing", &ui画布代码::shifouzhiing)
      .field("ui", &ui画布代码::ui)
      .field("shengying", &ui画布代码::shengying);
}

void ui画布代码::start() {
  sj = 0;
  // Replaces whatever the scene linked with this object's own source; with none there, the reveal
  // still happens and reports the fault.
  shengying = getComponent<qv::AudioSource>();
  shifouzhiing = false;
}

void ui画布代码::update() {
  sj += run().time().deltaTime;
  if (sj >= kaishishijian && !shifouzhiing)
    reveal();
}

void ui画布代码::reveal() {
  shifouzhiing = true;
  common::setActive(*this, ui, "ui", true);
  if (shengying)
    shengying->play();
  else
    common::reportFault(*this, faults_, "shengying",
                        "no AudioSource on this object; revealed silently");
}
