/*
 * Carries stored preferences into the run's systems. An apply function reads its preference and
 * sets it on the system concerned, and skips that part when the system is absent. applyRunSettings
 * runs them in turn, while the setting catalogue points at them singly, so each works alone and
 * can be repeated. Frame pace and brightness also refresh QualityPresets, after their own value is
 * in place.
 */
#include "settings/run_settings.h"

#include <algorithm>

#include "common/keys.h"
#include "common/stores.h"
#include "platform/audio/audio_preferences.h"
#include "platform/audio/audio_system.h"
#include "platform/input/haptics.h"
#include "platform/render/renderer.h"
#include "platform/storage/preferences.h"
#include "platform/ui/strings.h"
#include "platform/ui/ui_system.h"
#include "player/control_settings.h"
#include "settings/quality_presets.h"

namespace settings {

// A language whose table is gone (a mod removed it) falls back to the
// default rather than show keys.
void applyLanguage(qv::Run& run) {
  qv::StringTables* tables = run.system<qv::StringTables>();
  if (!tables)
    return;
  const std::string code = common::preference(run, prefs::kLanguage);
  // False means that no table has this code; only then is the fault logged and the default chosen.
  // The preference itself is not rewritten here.
  if (tables->setLanguage(code))
    return;
  run.log().errorOnce("preference:" + std::string(prefs::kLanguage.name),
                      "the preference \"" + std::string(prefs::kLanguage.name) + "\" names \"" +
                          code + "\", which has no table in strings/; the default is used");
  tables->setLanguage(qv::StringTables::kDefault);
}

void applyTextScale(qv::Run& run) {
  if (qv::UiSystem* ui = run.system<qv::UiSystem>())
    ui->textScale = common::preference(run, prefs::kTextScale);
}

void applyBrightness(qv::Run& run) {
  if (qv::Renderer* renderer = run.system<qv::Renderer>())
    renderer->setBrightness(common::preference(run, prefs::kBrightness));
  if (QualityPresets* presets = run.system<QualityPresets>())
    presets->refresh();
}

void applyHaptics(qv::Run& run) {
  if (qv::Haptics* haptics = run.system<qv::Haptics>())
    haptics->intensity = common::preference(run, prefs::kHaptics);
}

bool batterySaver(qv::Run& run) {
  return common::preference(run, prefs::kBatterySaver) != 0;
}

void applyFramePace(qv::Run& run) {
  int cap = common::frameCap(run);
  // A cap of 0 means none, so the saver's cap is then taken outright: std::min would pick the 0,
  // which the next line turns into -1, no cap at all. With a real cap the lower of the two wins.
  if (batterySaver(run))
    cap = cap > 0 ? std::min(cap, prefs::kBatteryFrameCap) : prefs::kBatteryFrameCap;
  run.time().targetFrameRate = cap > 0 ? cap : -1;
  if (QualityPresets* presets = run.system<QualityPresets>())
    presets->refresh();
}

void applyVolumes(qv::Run& run) {
  qv::AudioSystem* audio = run.system<qv::AudioSystem>();
  const qv::Preferences* preferences = run.system<qv::Preferences>();
  // The audio preferences are read and applied as one set, so this function serves the volumes,
  // the headphone flag and the speaker layout alike.
  if (audio && preferences)
    qv::applyAudioPreferences(*audio, qv::readAudioPreferences(*preferences));
}

void applyRunSettings(qv::Run& run) {
  applyLanguage(run);
  applyTextScale(run);
  applyFramePace(run);
  applyVolumes(run);
  applyBrightness(run);
  applyHaptics(run);
  player::applyTouchLayout(run);
}

}  // namespace settings
