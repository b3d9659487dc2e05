/*
 * Starts a looping bed through the AudioSystem when its object comes on and fades it out when the
 * object goes. Without a clip or a system nothing starts, and playing_ stays empty so that
 * disabling has nothing to stop.
 */
#include "platform/audio/sound_bed.h"

#include <algorithm>

#include "platform/audio/audio_system.h"
#include "platform/core/run.h"

namespace qv {

QV_DEFINE_TYPE(SoundBed, "SoundBed", Component)

void SoundBed::reflect(TypeBuilder<SoundBed>& type) {
  type.field("clip", &SoundBed::clip)
      .field("volume", &SoundBed::volume)
      .field("fade", &SoundBed::fade)
      .field("group", &SoundBed::group);
}

namespace {
// A crossfade longer than this leaves the last scene's music under the next one.
constexpr float kLongestFade = 10;

float fadeSeconds(float f) {
  // Only NaN differs from itself, and clamp would let it through. NaN gives 1.5, 25 gives 10 and
  // -1 gives 0.
  return f == f ? std::clamp(f, 0.0f, kLongestFade) : 1.5f;
}
}  // namespace

void SoundBed::onEnable() {
  Run& r = run();
  system_ = r.system<AudioSystem>();
  AudioClip* c = clip.get();
  if (!system_ || !c) {
    if (!c)
      r.log().errorOnce("soundbed:" + gameObject().path(),
                        "sound bed on '" + gameObject().path() + "': no clip");
    return;
  }
  VolumeGroup g = VolumeGroup::Music;
  if (group == "effects") {
    g = VolumeGroup::Effects;
  } else if (group != "music") {
    r.log().errorOnce("soundbed:group:" + gameObject().path(),
                      "sound bed on '" + gameObject().path() + "': unknown volume group '" + group +
                          "'; music is used");
  }
  system_->prepare(*c, r.log());
  system_->playBed(*c, volume, g, fadeSeconds(fade));
  // Remembered apart from `clip`, so that onDisable fades what was started even if the field has
  // changed since.
  playing_ = Ref<AudioClip>(c);
  r.trace().emit("sound", {{"clip", c->name}, {"object", gameObject().path()}});
}

void SoundBed::onDisable() {
  if (AudioClip* c = playing_.get(); c && system_)
    system_->fadeOutBed(*c, fadeSeconds(fade));
  playing_ = {};
}

}  // namespace qv
