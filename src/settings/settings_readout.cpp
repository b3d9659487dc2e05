/*
 * Copies the applied settings out of the live systems into reflected fields, where they can be
 * watched by name. The SettingsReadout system adds an object with the component to a scene as it
 * is activated; the component then refreshes itself on waking and on each update. Values come from
 * the systems and not from the preferences, so a setting that was stored but not applied shows up
 * as a difference.
 */
#include "settings/settings_readout.h"

#include "platform/audio/audio_system.h"
#include "platform/core/scene.h"
#include "platform/input/input_system.h"
#include "platform/ui/strings.h"
#include "platform/ui/ui_system.h"

QV_DEFINE_TYPE(设置读数, "设置读数", qv::Component)

void 设置读数::reflect(qv::TypeBuilder<设置读数>& type) {
  type.field("主音量", &设置读数::主音量)
      .field("音乐", &设置读数::音乐)
      .field("音效", &设置读数::音效)
      .field("脚步声", &设置读数::脚步声)
      .field("帧率", &设置读数::帧率)
      .field("文字大小", &设置读数::文字大小)
      .field("语言", &设置读数::语言)
      .field("摇杆死区", &设置读数::摇杆死区)
      .field("摇杆大小", &设置读数::摇杆大小)
      .field("摇杆透明度", &设置读数::摇杆透明度)
      .field("摇杆固定", &设置读数::摇杆固定)
      .field("左手布局", &设置读数::左手布局);
}

// Once a frame: a few copies, and the language only when it changed.
void 设置读数::read() {
  qv::Run& r = run();
  // A system that is absent leaves its fields at their defaults or last values, so an unchanged
  // number is no proof that the system is there.
  if (const qv::AudioSystem* audio = r.system<qv::AudioSystem>()) {
    const qv::GroupVolumes& v = audio->volumes();
    主音量 = v.master;
    音乐 = v.group[std::size_t(qv::VolumeGroup::Music)];
    音效 = v.group[std::size_t(qv::VolumeGroup::Effects)];
    脚步声 = v.group[std::size_t(qv::VolumeGroup::Footsteps)];
  }
  // The target asked for, not the rate measured.
  帧率 = r.time().targetFrameRate;
  if (const qv::UiSystem* ui = r.system<qv::UiSystem>())
    文字大小 = ui->textScale;
  if (const qv::StringTables* tables = r.system<qv::StringTables>();
      tables && 语言 != tables->language())
    语言 = tables->language();
  if (const qv::InputSystem* input = r.system<qv::InputSystem>()) {
    const qv::TouchLayout& layout = input->layout();
    摇杆死区 = layout.stickDeadZone;
    摇杆大小 = layout.stickSize;
    摇杆透明度 = layout.stickOpacity;
    摇杆固定 = layout.stickFixed;
    左手布局 = layout.leftHanded;
  }
}

namespace settings {

void SettingsReadout::sceneActivated(qv::Run&, qv::Scene& scene) {
  scene.createObject(设置读数::kObjectName).addComponent<设置读数>();
}

void installSettingsReadout(qv::Run& run) {
  run.addSystem(std::make_unique<SettingsReadout>());
}

}  // namespace settings
