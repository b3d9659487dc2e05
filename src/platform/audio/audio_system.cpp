/*
 * Keeps playback state in a pool of voices and moves it on by the clock, whatever the backend does
 * with the sound. At the start of a frame the elapsed time is measured, active voices advance and
 * bed fades step; at the end the listener and the room are set and the unpaused voices go to the
 * backend. Voices are reached by index and generation, so calls with an outdated id do nothing.
 * The active list and the slot each voice stores mirror each other and must change together.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/audio/ogg.h"
#include "platform/audio/reverb_zone.h"
#include "platform/core/content_files.h"
#include "platform/core/run.h"

namespace qv {
// A null backend becomes a SilentBackend, so the calls through backend_ need no check.
AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend, std::filesystem::path contentRoot)
    : backend_(backend ? std::move(backend) : std::make_unique<SilentBackend>()),
      contentRoot_(std::move(contentRoot)) {
  // Room for a level's worth of sources before the frame path ever grows a list.
  voices_.reserve(64);
  active_.reserve(64);
  audible_.reserve(64);
  beds_.reserve(8);
  listenerFinder_ = [](Run& run) -> Transform* {
    GameObject* o = run.findWithTag("MainCamera");
    return o ? &o->transform() : nullptr;
  };
}

// Takes the slot freed last before growing the pool. Growth can move every voice, so no Voice
// pointer or reference may be held across this call.
VoiceId AudioSystem::acquire() {
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = std::uint32_t(voices_.size());
    voices_.emplace_back();
  }
  Voice& v = voices_[index];
  v.inUse = true;
  return {index, v.generation};
}

// Raising the generation cuts off old ids: once slot 3 at generation 5 is released it is at 6, and
// {3, 5} finds nothing. A second release with the same id therefore cannot put the slot on the
// free list twice.
void AudioSystem::release(VoiceId id) {
  Voice* v = voice(id);
  if (!v)
    return;
  // Must come before the reset, which would wipe the channel and active slot that this needs to
  // clean up.
  deactivate(*v);
  std::uint32_t generation = v->generation + 1;
  *v = Voice{};
  // The generation skips 0 when the 32-bit counter wraps.
  v->generation = generation == 0 ? 1 : generation;
  free_.push_back(id.index);
}

Voice* AudioSystem::voice(VoiceId id) {
  if (!id || id.index >= voices_.size())
    return nullptr;
  Voice& v = voices_[id.index];
  return v.inUse && v.generation == id.generation ? &v : nullptr;
}

const Voice* AudioSystem::voice(VoiceId id) const {
  return const_cast<AudioSystem*>(this)->voice(id);
}

void AudioSystem::activate(Voice& v, std::uint32_t index) {
  if (v.activeSlot >= 0)
    return;
  v.activeSlot = int(active_.size());
  active_.push_back(index);
}

// Ends playback but keeps the voice acquired, with its clip, volume and emitter. `ranOut` tells
// the backend that the clip reached its end by itself rather than being cut off. Harmless on a
// voice that is not active.
void AudioSystem::deactivate(Voice& v, bool ranOut) {
  if (v.channel >= 0)
    backend_->voiceEnded(v, ranOut);
  v.channel = -1;
  v.playing = false;
  v.paused = false;
  v.position = 0;
  if (v.activeSlot < 0)
    return;
  // Swap-remove keeps the list dense; the moved voice learns its new slot.
  std::uint32_t last = active_.back();
  // With active_ {4, 7, 9}, ending voice 7 copies 9 into slot 1 and leaves {4, 9}. If the voice is
  // itself the last one, these lines write its own slot back, so its activeSlot may be cleared
  // only afterwards.
  active_[std::size_t(v.activeSlot)] = last;
  voices_[last].activeSlot = v.activeSlot;
  active_.pop_back();
  v.activeSlot = -1;
}

void AudioSystem::start(VoiceId id, const AudioClip& clip, float volume, bool loop) {
  Voice* v = voice(id);
  if (!v)
    return;
  v->clip = Ref<AudioClip>(&clip);
  v->volume = volume;
  v->loop = loop;
  v->position = 0;
  v->cuePosition = 0;
  // A fresh number for each start and seek sets a restart of the same clip apart from one that
  // simply plays on.
  v->cue = ++nextCue_;
  v->paused = false;
  // A clip of no length has nothing to play: it ends the moment it starts.
  if (clip.length() <= 0) {
    deactivate(*v);
    return;
  }
  v->playing = true;
  activate(*v, id.index);
  if (startObserver_)
    startObserver_(clip, v->emitter.get(), v->spatial);
}

// A paused voice stays in the active list and still counts as playing there; advance and endFrame
// pass over it.
void AudioSystem::pause(VoiceId id) {
  if (Voice* v = voice(id); v && v->playing)
    v->paused = true;
}

void AudioSystem::resume(VoiceId id) {
  if (Voice* v = voice(id); v && v->playing)
    v->paused = false;
}

void AudioSystem::stop(VoiceId id) {
  if (Voice* v = voice(id))
    deactivate(*v);
}

void AudioSystem::setVolume(VoiceId id, float volume) {
  if (Voice* v = voice(id))
    v->volume = volume;
}

void AudioSystem::setLoop(VoiceId id, bool loop) {
  if (Voice* v = voice(id))
    v->loop = loop;
}

void AudioSystem::setEmitter(VoiceId id, Transform* emitter, const Spatial& spatial) {
  if (Voice* v = voice(id)) {
    v->emitter = Ref<Transform>(emitter);
    v->spatial = spatial;
  }
}

void AudioSystem::seek(VoiceId id, double seconds) {
  Voice* v = voice(id);
  if (!v || !v->playing)
    return;
  const AudioClip* clip = v->clip.get();
  double length = clip ? clip->length() : 0;
  if (seconds < 0)
    seconds = 0;
  // Landing exactly on the end also finishes a one-shot. A loop wraps instead: 7.5 s into a 3 s
  // clip becomes 1.5 s.
  if (seconds >= length && !v->loop) {
    deactivate(*v);
    return;
  }
  v->position = length > 0 ? std::fmod(seconds, length) : 0;
  v->cuePosition = v->position;
  v->cue = ++nextCue_;
}

bool AudioSystem::isPlaying(VoiceId id) const {
  const Voice* v = voice(id);
  return v && v->playing && !v->paused;
}

bool AudioSystem::isPaused(VoiceId id) const {
  const Voice* v = voice(id);
  return v && v->playing && v->paused;
}

double AudioSystem::position(VoiceId id) const {
  const Voice* v = voice(id);
  return v ? v->position : 0;
}

void AudioSystem::prepare(AudioClip& clip, Log& log) const {
  if (clip.ready())
    return;
  std::filesystem::path file(clip.file);
  std::string extension = file.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  // The extension was lowercased, so ".OGG" comes here too; everything else is read as WAV.
  if (extension == ".ogg") {
    prepareOgg(clip, contentRoot_ / file, log);
    return;
  }
  std::vector<std::uint8_t> bytes;
  std::string why;
  if (!readContentFile(contentRoot_, clip.file, bytes, &why)) {
    log.errorOnce("clip:" + clip.name, "audio clip '" + clip.name +
                                           "': cannot read content file '" + clip.file + "' (" +
                                           why + ")");
    clip.markBroken();
    return;
  }
  clip.loadWav(bytes, clip.file, log);
}

void AudioSystem::prepareOgg(AudioClip& clip, const std::filesystem::path& path, Log& log) const {
  std::string error;
  // Captures `error` by reference, so it reports whatever the probe or the decoder wrote there
  // just before.
  auto fail = [&] {
    log.errorOnce("clip:" + clip.name,
                  "audio clip '" + clip.name + "': " + clip.file + ": " + error);
    clip.markBroken();
  };
  std::vector<std::uint8_t> bytes;
  std::string why;
  if (!readContentFile(contentRoot_, clip.file, bytes, &why)) {
    log.errorOnce("clip:" + clip.name, "audio clip '" + clip.name +
                                           "': cannot read content file '" + clip.file + "' (" +
                                           why + ")");
    clip.markBroken();
    return;
  }
  auto info = probeOgg(bytes, error);
  if (!info)
    return fail();
  // Either limit is enough to stream, so raising the threshold never lets a file above the frame
  // cap be decoded whole. At the default threshold of 10, 480000 frames at 48000 Hz last exactly
  // 10 s and are still decoded whole; one frame more streams.
  if (double(info->frames) / info->sampleRate > streamThreshold_ ||
      info->frames > kMaxWholeOggFrames) {
    clip.setStream(path, info->sampleRate, info->channels, info->frames);
    return;
  }
  auto whole = decodeOgg(bytes, error);
  if (!whole)
    return fail();
  clip.setSamples(std::move(whole->samples), whole->sampleRate);
}

void AudioSystem::advance(double seconds) {
  // Backwards, because a voice that ends is swap-removed from the list.
  for (std::size_t i = active_.size(); i-- > 0;) {
    Voice& v = voices_[active_[i]];
    if (v.paused)
      continue;
    const AudioClip* clip = v.clip.get();
    double length = clip ? clip->length() : 0;
    v.position += seconds;
    if (v.position < length)
      continue;
    // A loop keeps its overshoot: 2.9 s plus 0.25 s in a 3 s clip goes on from 0.15 s. fmod also
    // covers a stall of several loops. A voice without a clip has length 0 and ends here.
    if (v.loop && length > 0)
      v.position = std::fmod(v.position, length);
    else
      deactivate(v, true);
  }
}

void AudioSystem::setPaused(bool paused) {
  if (paused == paused_)
    return;
  paused_ = paused;
  // The real-time clock may have run on meanwhile; the time away is not played.
  clockStarted_ = false;
  backend_->setPaused(paused);
}

void AudioSystem::beginFrame(Run& run) {
  if (paused_) {
    frameSeconds_ = 0;
    return;
  }
  // Real time, not the capped frame time: a stall in the window still lets
  // the clip run its course.
  double now = run.time().realtimeSinceStartup;
  // The first frame, and the first after a pause, has no earlier reading to subtract, so it takes
  // the frame's own length.
  frameSeconds_ = clockStarted_ ? now - lastRealtime_ : run.time().unscaledDeltaTime;
  if (frameSeconds_ < 0)
    frameSeconds_ = 0;
  lastRealtime_ = now;
  clockStarted_ = true;
  advance(frameSeconds_);
  fadeBeds(frameSeconds_);
}

AudioSystem::Bed* AudioSystem::bed(const AudioClip& clip) {
  for (Bed& b : beds_) {
    if (b.clip.get() == &clip)
      return &b;
  }
  return nullptr;
}

void AudioSystem::playBed(const AudioClip& clip, float volume, VolumeGroup group,
                          float fadeSeconds) {
  // NaN is the one value unequal to itself; clamp would let it through, so it counts as full
  // volume.
  volume = volume == volume ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
  Bed* b = bed(clip);
  if (!b) {
    if (clip.length() <= 0)
      return;
    beds_.push_back(Bed{Ref<AudioClip>(&clip), acquire()});
    b = &beds_.back();
    setEmitter(b->voice, nullptr, Spatial{.flat = true, .group = group});
    // Heard from the next frame on, rising from silence.
    start(b->voice, clip, 0, true);
  }
  // A clip already laid gains a claim and keeps its current level, so one that was fading out
  // rises again from where it is. The new volume and rate replace the old; the group stays that of
  // the first call.
  ++b->claims;
  b->volume = volume;
  // Volume 0.5 over 2 s gives 0.25 per second. The 0.01 floor keeps the rate above zero when the
  // volume is 0, or a bed turned down to 0 would never move. Without a fade the rate is large
  // enough to arrive in one step.
  b->rate = fadeSeconds > 0 ? std::max(volume, 0.01f) / fadeSeconds : 1e9f;
}

void AudioSystem::fadeOutBed(const AudioClip& clip, float fadeSeconds) {
  Bed* b = bed(clip);
  if (!b || b->claims == 0)
    return;
  // Only the last claim starts the fade. The rate comes from the present level, so a bed caught at
  // 0.6 with 3 s to go falls by 0.2 per second and takes the full time.
  if (--b->claims == 0)
    b->rate = fadeSeconds > 0 ? std::max(b->level, 0.01f) / fadeSeconds : 1e9f;
}

float AudioSystem::bedLevel(const AudioClip& clip) const {
  Bed* b = const_cast<AudioSystem*>(this)->bed(clip);
  return b ? b->level : 0.0f;
}

void AudioSystem::fadeBeds(double seconds) {
  for (std::size_t i = beds_.size(); i-- > 0;) {
    Bed& b = beds_[i];
    float target = b.claims > 0 ? b.volume : 0.0f;
    float step = float(b.rate * seconds);
    // min and max stop the step at the target, so the level cannot overshoot it.
    b.level =
        b.level < target ? std::min(target, b.level + step) : std::max(target, b.level - step);
    // Silence alone is not enough: a claimed bed may be at 0 because its volume is 0.
    if (b.level <= 0 && b.claims == 0) {
      release(b.voice);
      beds_.erase(beds_.begin() + std::ptrdiff_t(i));
      continue;
    }
    setVolume(b.voice, b.level);
  }
}

// An empty function is ignored, since listen calls the finder unchecked.
void AudioSystem::setListenerFinder(std::function<Transform*(Run&)> finder) {
  if (finder)
    listenerFinder_ = std::move(finder);
}

void AudioSystem::setVolumes(const GroupVolumes& volumes) {
  auto level = [](float v) { return v == v ? std::clamp(v, 0.0f, 1.0f) : 1.0f; };
  volumes_.master = level(volumes.master);
  for (int g = 0; g < kVolumeGroups; ++g)
    volumes_.group[g] = level(volumes.group[g]);
  backend_->setVolumes(volumes_);
}

void AudioSystem::setOutput(const OutputSettings& output) {
  output_ = output;
  backend_->setOutput(output_);
}

void AudioSystem::add(ReverbZone& zone) {
  zones_.add(zone);
}

void AudioSystem::remove(ReverbZone& zone) {
  zones_.remove(zone);
}

void AudioSystem::listen(Run& run) {
  // Without a camera the ears stay where they last were.
  if (Transform* ears = listenerFinder_(run)) {
    listener_.position = ears->position();
    listener_.forward = ears->forward();
    listener_.up = ears->up();
  }
  backend_->setListener(listener_);
}

// One zone wins, the rooms are not blended. With weights 0.4, 0.7 and 0.7 the second is chosen, as
// a tie keeps the earlier one. If none weighs above 0, the backend gets preset -1 at weight 0.
void AudioSystem::placeInRoom() {
  int preset = -1;
  float strongest = 0;
  for (const ReverbZone* zone : zones_.items()) {
    float w = zone->presetIndex() >= 0 ? zone->weightAt(listener_.position) : 0;
    if (w > strongest) {
      strongest = w;
      preset = zone->presetIndex();
    }
  }
  backend_->setReverb(preset, strongest);
}

void AudioSystem::endFrame(Run& run) {
  if (paused_)
    return;
  // Must run before placeInRoom, which weighs the zones at the listener's new position.
  listen(run);
  placeInRoom();
  // Muted voices go too: they keep playing silently, so turning one up
  // later is heard at the right place in its clip.
  audible_.clear();
  // The list holds pointers into voices_, so it is rebuilt each frame and no voice may be acquired
  // before mix has used it.
  for (std::uint32_t index : active_) {
    Voice& v = voices_[index];
    if (!v.paused)
      audible_.push_back(&v);
  }
  backend_->mix(audible_, frameSeconds_);
}

void AudioSystem::sceneActivated(Run& run, Scene&) {
  // Read the clips now rather than on the first play in the middle of a frame.
  for (const auto& asset : run.assets().all()) {
    if (auto* clip = dynamic_cast<AudioClip*>(asset.get()))
      prepare(*clip, run.log());
  }
}

void AudioSystem::shutdown(Run&) {
  // The speaker may still be asking for sound: stop every voice first.
  for (std::size_t i = active_.size(); i-- > 0;)
    deactivate(voices_[active_[i]]);
  beds_.clear();
  zones_.clear();
}

AudioSystem& installAudio(Run& run, std::filesystem::path contentRoot,
                          std::unique_ptr<AudioBackend> backend) {
  return run.addSystem(std::make_unique<AudioSystem>(std::move(backend), std::move(contentRoot)));
}

}  // namespace qv
