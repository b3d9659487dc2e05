/*
 * Turns content fields into calls on a voice that the audio system owns. `awake` cleans the fields
 * and looks up the system, `onEnable` may start playback, `onDisable` stops it and `onDestroy`
 * gives the voice back. The voice is acquired by the first `play` that gets past its checks and is
 * reused afterwards. Until then volume, loop and spatial settings are only stored here, and `play`
 * hands them over.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <utility>

#include "platform/audio/audio_system.h"
#include "platform/core/run.h"

namespace qv {

QV_DEFINE_TYPE(AudioSource, "AudioSource", Component)

void AudioSource::reflect(TypeBuilder<AudioSource>& type) {
  type.field("clip", &AudioSource::clip_)
      .field("volume", &AudioSource::volume_)
      .field("loop", &AudioSource::loop_)
      .field("playOnAwake", &AudioSource::playOnAwake_)
      .field("flat", &AudioSource::flat_)
      .field("minDistance", &AudioSource::minDistance_)
      .field("maxDistance", &AudioSource::maxDistance_)
      .field("rolloff", &AudioSource::rolloff_)
      .field("attenuation", &AudioSource::attenuation_)
      .field("doppler", &AudioSource::doppler_)
      .field("group", &AudioSource::group_);
}

namespace {
// NaN fails the self-comparison and becomes silence, since clamp would let it through.
float clampVolume(float v) {
  return v == v ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

// NaN takes the floor too.
float atLeast(float v, float floor) {
  return v == v && v > floor ? v : floor;
}

constexpr std::pair<const char*, Attenuation> kAttenuations[] = {
    {"inverse", Attenuation::Inverse},
    {"linear", Attenuation::Linear},
    {"exponential", Attenuation::Exponential},
};
constexpr std::pair<const char*, VolumeGroup> kGroups[] = {
    {"effects", VolumeGroup::Effects},
    {"music", VolumeGroup::Music},
    {"footsteps", VolumeGroup::Footsteps},
};

// A miss leaves `out` untouched, which is how an unknown name ends up with the default held in
// `Spatial`.
template <class T, std::size_t N>
bool lookUp(const std::pair<const char*, T> (&table)[N], const std::string& name, T& out) {
  for (const auto& [key, value] : table) {
    if (name == key) {
      out = value;
      return true;
    }
  }
  return false;
}
}  // namespace

// Copies field by field so that `system_` and `voice_` stay empty: with a shared id, stopping or
// destroying one source would act on the other's voice. A new field has to be added here by hand.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip_(other.clip_),
      volume_(other.volume_),
      loop_(other.loop_),
      playOnAwake_(other.playOnAwake_),
      flat_(other.flat_),
      minDistance_(other.minDistance_),
      maxDistance_(other.maxDistance_),
      rolloff_(other.rolloff_),
      attenuation_(other.attenuation_),
      doppler_(other.doppler_),
      group_(other.group_),
      spatial_(other.spatial_) {}

// Looks the system up on first need and keeps the pointer. A null result isn't final: the next
// call tries again.
AudioSystem* AudioSource::audio() {
  if (!system_) {
    if (Run* run = runIfAttached())
      system_ = run->system<AudioSystem>();
  }
  return system_;
}

// The key joins the kind of fault and the object's path, so different objects report the same
// fault separately. An unattached source has no run to log to and stays quiet.
void AudioSource::reportOnce(const char* key, const std::string& what) {
  Run* run = runIfAttached();
  if (!run)
    return;
  std::string path = gameObject().path();
  run->log().errorOnce(std::string("audio:") + key + ":" + path,
                       "audio source on '" + path + "': " + what);
}

// Content may say anything: distances stay positive and ordered, names
// nobody knows are reported and read as the defaults.
void AudioSource::resolveSpatial() {
  Spatial s;
  s.flat = flat_;
  s.minDistance = atLeast(minDistance_, 0.01f);
  // Uses the cleaned minimum, so it has to come second: a minimum of 5 with a maximum of 2 becomes
  // 5 and 5.
  s.maxDistance = atLeast(maxDistance_, s.minDistance);
  s.rolloff = atLeast(rolloff_, 0.0f);
  s.doppler = doppler_;
  if (!lookUp(kAttenuations, attenuation_, s.attenuation))
    reportOnce("attenuation", "unknown attenuation '" + attenuation_ + "'; inverse is used");
  if (!lookUp(kGroups, group_, s.group))
    reportOnce("group", "unknown volume group '" + group_ + "'; effects is used");
  spatial_ = s;
}

// Writes back into the content fields and resolves from them, so values set in code pass the same
// limits as content; the enums return to their names for that.
void AudioSource::setSpatial(const Spatial& spatial) {
  flat_ = spatial.flat;
  minDistance_ = spatial.minDistance;
  maxDistance_ = spatial.maxDistance;
  rolloff_ = spatial.rolloff;
  doppler_ = spatial.doppler;
  for (const auto& [name, value] : kAttenuations) {
    if (value == spatial.attenuation)
      attenuation_ = name;
  }
  for (const auto& [name, value] : kGroups) {
    if (value == spatial.group)
      group_ = name;
  }
  resolveSpatial();
  if (system_ && voice_)
    system_->setEmitter(voice_, &transform(), spatial_);
}

void AudioSource::awake() {
  // Content may say anything; the source never holds a volume out of range.
  volume_ = clampVolume(volume_);
  resolveSpatial();
  audio();
}

void AudioSource::onEnable() {
  if (playOnAwake_)
    play();
}

void AudioSource::onDisable() {
  stop();
}

void AudioSource::onDestroy() {
  // The voice goes back to the pool only here; `stop` keeps it for the next `play`.
  if (system_ && voice_)
    system_->release(voice_);
  voice_ = {};
}

void AudioSource::setClip(AudioClip* clip) {
  // Setting the same clip again leaves what plays undisturbed.
  if (clip == clip_.get())
    return;
  stop();
  clip_ = Ref<AudioClip>(clip);
}

void AudioSource::setVolume(float volume) {
  volume_ = clampVolume(volume);
  if (system_ && voice_)
    system_->setVolume(voice_, volume_);
}

void AudioSource::setLoop(bool loop) {
  loop_ = loop;
  if (system_ && voice_)
    system_->setLoop(voice_, loop_);
}

void AudioSource::play() {
  if (!isActiveAndEnabled()) {
    reportOnce("inactive", "play() on a disabled source or an inactive object is ignored");
    return;
  }
  AudioClip* clip = clip_.get();
  if (!clip) {
    reportOnce("noclip", "play() with no clip");
    return;
  }
  AudioSystem* a = audio();
  if (!a) {
    reportOnce("nosystem", "no audio system in this run");
    return;
  }
  // The clip is read first because `start` ends a voice at once when the length is 0, as it is for
  // an unread clip.
  a->prepare(*clip, run().log());
  if (!voice_)
    voice_ = a->acquire();
  // Must come before `start`, which passes the voice's emitter and spatial settings to the start
  // observer.
  a->setEmitter(voice_, &transform(), spatial_);
  a->start(voice_, *clip, volume_, loop_);
  run().trace().emit("sound", {{"clip", clip->name}, {"object", gameObject().path()}});
}

void AudioSource::pause() {
  if (system_ && voice_)
    system_->pause(voice_);
}

void AudioSource::unPause() {
  if (system_ && voice_)
    system_->resume(voice_);
}

void AudioSource::stop() {
  if (system_ && voice_)
    system_->stop(voice_);
}

bool AudioSource::isPlaying() const {
  return system_ && voice_ && system_->isPlaying(voice_);
}

float AudioSource::time() const {
  return system_ && voice_ ? float(system_->position(voice_)) : 0.0f;
}

// Has no effect before the first `play` or after a stop, as the system seeks only voices that are
// playing or paused.
void AudioSource::setTime(float seconds) {
  if (system_ && voice_)
    system_->seek(voice_, seconds);
}

}  // namespace qv
