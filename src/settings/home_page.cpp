/*
 * Keeps one shared component per run and offers the quality choices and UI sounds as static
 * functions, which the button actions call too. A quality choice is written to the preferences
 * first and then confirmed by a sound, which needs the shared instance and its player and clips.
 */
#include "settings/home_page.h"

#include "common/fault.h"
#include "common/keys.h"
#include "common/sound.h"
#include "platform/audio/audio_source.h"
#include "platform/storage/preferences.h"
#include "settings/quality_presets.h"

QV_DEFINE_TYPE(主页, "主页", qv::Component)

void 主页::reflect(qv::TypeBuilder<主页>& type) {
  // The typed pointers select the overloads without arguments, since each name also has a static
  // one that takes the run.
  void (主页::*low)() = &主页::切换低画质;
  void (主页::*high)() = &主页::切换高画质;
  void (主页::*highest)() = &主页::切换最高画质;
  void (主页::*back)() = &主页::播放返回音效;
  void (主页::*click)() = &主页::播放点击音效;
  type.field("播放器", &主页::播放器)
      .field("播放列表", &主页::播放列表)
      .action("切换低画质", low)
      .action("切换高画质", high)
      .action("切换最高画质", highest)
      .action("播放返回音效", back)
      .action("播放点击音效", click);
}

namespace {

struct SharedHomePage {
  qv::Ref<主页> instance;
};

}  // namespace

qv::Ref<主页>& 主页::管理(qv::Run& run) {
  return run.state<SharedHomePage>().instance;
}

void 主页::awake() {
  qv::Ref<主页>& shared = 管理(run());
  // A duplicate returns before the assignment below, so it can't displace the instance already
  // shared.
  if (shared && shared.get() != this) {
    run().destroy(*this);
    return;
  }
  shared = this;
}

void 主页::切换低画质(qv::Run& run) {
  chooseQuality(run, settings::kLowQuality);
}
void 主页::切换高画质(qv::Run& run) {
  chooseQuality(run, settings::kHighQuality);
}
void 主页::切换最高画质(qv::Run& run) {
  chooseQuality(run, settings::kHighestQuality);
}
void 主页::播放返回音效(qv::Run& run) {
  play(run, kBackSound);
}
void 主页::播放点击音效(qv::Run& run) {
  play(run, kClickSound);
}

void 主页::chooseQuality(qv::Run& run, int quality) {
  // Stored even with no manager to confirm it, so not through a component.
  if (auto* store = run.system<qv::Preferences>())
    store->setInt(prefs::kQuality.name, quality);
  else
    run.log().errorOnce("主页/preferences", "主页: no preferences store: the quality is not kept");
  play(run, kQualitySound);
}

void 主页::play(qv::Run& run, Sound sound) {
  if (主页* shared = 管理(run).get())
    shared->play(sound);
}

void 主页::play(Sound sound) {
  // The enum value is the index into the list, so clips must be assigned in the enum's order.
  if (qv::AudioClip* clip = common::clipAt(*this, 播放列表, sound, "播放列表"))
    common::playClip(*this, 播放器, clip, "播放器");
}
