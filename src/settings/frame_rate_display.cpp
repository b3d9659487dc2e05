#include "settings/frame_rate_display.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "common/fault.h"

QV_DEFINE_TYPE(帧数显示, "帧数显示", qv::Component)

void 帧数显示::reflect(qv::TypeBuilder<帧数显示>& type) {
  type.field("FPS_Text", &帧数显示::FPS_Text)
      .field("m_LastUpdateShowTime", &帧数显示::m_LastUpdateShowTime)
      .field("m_UpdateShowDeltaTime", &帧数显示::m_UpdateShowDeltaTime)
      .field("m_FrameUpdate", &帧数显示::m_FrameUpdate)
      .field("m_FPS", &帧数显示::m_FPS);
}

void 帧数显示::start() {
  m_LastUpdateShowTime = float(run().time().realtimeSinceStartup);
}

void 帧数显示::update() {
  ++m_FrameUpdate;
  float t = float(run().time().realtimeSinceStartup);
  if (t - m_LastUpdateShowTime < m_UpdateShowDeltaTime)
    return;
  // Divides by the time that really passed, not by the interval: 61 frames in 1.02 s give about
  // 59.8.
  m_FPS = float(m_FrameUpdate) / (t - m_LastUpdateShowTime);
  m_FrameUpdate = 0;
  m_LastUpdateShowTime = t;
  show();
}

// Whole frames per second: the digits of a float ("38.66606") flicker
// unreadably and run past the corner. No allocation once the text has held
// a number.
void 帧数显示::show() {
  if (!FPS_Text) {
    common::reportMissing(*this, "FPS_Text");
    return;
  }
  char digits[16];
  long whole = std::lround(std::max(m_FPS, 0.0f));
  char* end = std::to_chars(digits, digits + sizeof digits, whole).ptr;
  FPS_Text->text.assign(digits, end);
}
