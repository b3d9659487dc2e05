/*
 * Redraws three grey symbols whenever the brightness preference changes, until confirming stores
 * that the screen is done. Shades are worked out from the greys recorded at start, not from the
 * last drawn ones, so repeated changes do not add up.
 */
#include "settings/brightness_calibration.h"

#include <cmath>

#include "common/keys.h"
#include "common/stores.h"

QV_DEFINE_TYPE(亮度校准, "亮度校准", qv::Component)

void 亮度校准::reflect(qv::TypeBuilder<亮度校准>& type) {
  type.field("暗", &亮度校准::暗)
      .field("中", &亮度校准::中)
      .field("亮", &亮度校准::亮)
      .action("确定", &亮度校准::确定);
}

void 亮度校准::start() {
  if (common::preference(run(), prefs::kComfortConfirmed) != 0) {
    gameObject().setActive(false);
    return;
  }
  qv::UiImage* symbols[] = {暗.get(), 中.get(), 亮.get()};
  for (int i = 0; i < 3; ++i)
    authored_[i] = symbols[i] ? symbols[i]->color.r : 0;
}

// Only while the screen shows, on the first start: one preference read.
void 亮度校准::update() {
  const float gamma = common::preference(run(), prefs::kBrightness);
  if (gamma == shownFor_)
    return;
  // Set before the calls below, because shade takes its exponent from it.
  shownFor_ = gamma;
  shade(暗.get(), authored_[0]);
  shade(中.get(), authored_[1]);
  shade(亮.get(), authored_[2]);
}

void 亮度校准::shade(qv::UiImage* symbol, float authored) const {
  // A negative grey means start has not recorded one.
  if (!symbol || authored < 0)
    return;
  // An authored 0.25 at brightness 2 becomes 0.5, while at 1 it stays 0.25.
  const float grey = std::pow(authored, 1 / shownFor_);
  symbol->color.r = symbol->color.g = symbol->color.b = grey;
}

void 亮度校准::确定() {
  common::setPreference(*this, prefs::kComfortConfirmed, 1);
  gameObject().setActive(false);
}
