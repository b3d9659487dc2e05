/*
 * Turns the game's voices into sound through OpenAL sources. open() prefers a loopback device,
 * which SDL's audio callback drains through render(); without one it falls back to the device's
 * own output if a speaker is wanted. Each mix() call matches the audible voices to channels in
 * pool_, starts or resumes them and places them around the listener, then pauses or drains the
 * channels whose voices were not listed. Sources and clip buffers are kept for reuse until the
 * backend is destroyed. The listener and volumes may be set before open(); they are stored and
 * reach OpenAL at the next mix().
 */
#include "platform/audio/detail/openal_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/detail/reverb_presets.h"
#include "platform/audio/ogg.h"
#include "platform/core/log.h"

namespace qv {
namespace {

// OpenAL looks down -z; the world looks down +z.
std::array<ALfloat, 3> al(Vec3 v) {
  return {v.x, v.y, -v.z};
}

// Counts with no case of their own come back as stereo. openSpeaker() relies on that to spot a
// layout OpenAL cannot render: a device with 3 channels gives ALC_STEREO_SOFT although its count
// is not 2.
ALCenum channelFormat(int channels) {
  switch (channels) {
    case 1:
      return ALC_MONO_SOFT;
    case 4:
      return ALC_QUAD_SOFT;
    case 6:
      return ALC_5POINT1_SOFT;
    case 8:
      return ALC_7POINT1_SOFT;
    default:
      return ALC_STEREO_SOFT;
  }
}

// Zero means no fixed count: the callers then take the device's own layout, or 2 channels when
// there is no speaker.
int channelsOf(OutputMode mode) {
  switch (mode) {
    case OutputMode::Mono:
      return 1;
    case OutputMode::Stereo:
      return 2;
    case OutputMode::Quad:
      return 4;
    case OutputMode::Surround51:
      return 6;
    case OutputMode::Surround71:
      return 8;
    case OutputMode::Auto:
      break;
  }
  return 0;
}

// The clamped models hold the gain steady inside the minimum distance and beyond the maximum, so a
// source at the listener's ear does not grow without bound.
ALenum distanceModel(Attenuation a) {
  switch (a) {
    case Attenuation::Linear:
      return AL_LINEAR_DISTANCE_CLAMPED;
    case Attenuation::Exponential:
      return AL_EXPONENT_DISTANCE_CLAMPED;
    case Attenuation::Inverse:
      break;
  }
  return AL_INVERSE_DISTANCE_CLAMPED;
}

// Tells place() whether the source's settings must be sent again. The group is left out because
// place() reads it anew for the gain on every call.
bool sameSpatial(const Spatial& a, const Spatial& b) {
  return a.flat == b.flat && a.minDistance == b.minDistance && a.maxDistance == b.maxDistance &&
         a.rolloff == b.rolloff && a.attenuation == b.attenuation && a.doppler == b.doppler;
}

// SDL calls this on its own audio thread and counts in bytes: 512 stereo frames arrive as 4096
// bytes, which is 1024 floats.
void speak(void* self, Uint8* stream, int bytes) {
  auto* backend = static_cast<OpenAlBackend*>(self);
  backend->render(
      std::span<float>(reinterpret_cast<float*>(stream), std::size_t(bytes) / sizeof(float)));
}

template <class F>
F proc(const char* name) {
  return reinterpret_cast<F>(alGetProcAddress(name));
}

}  // namespace

// Reserving the full pool keeps push_back in freeChannel() from moving the channels, so a Channel
// reference stays good while others are added. The scratch space holds kStreamFrames frames of up
// to 8 channels.
OpenAlBackend::OpenAlBackend() {
  pool_.reserve(kMaxChannels);
  scratch_.resize(kStreamFrames * 8);
}

// The speaker goes first, since its callback renders from the device torn down below. Sources let
// go of their buffers before those are deleted, because OpenAL refuses to delete a buffer still
// attached. The context must outlive all of these and stop being current before it is destroyed.
OpenAlBackend::~OpenAlBackend() {
  closeSpeaker();
  if (sdlAudio_)
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  if (!context_) {
    if (device_)
      alcCloseDevice(device_);
    return;
  }
  makeCurrent();
  for (Channel& c : pool_) {
    alSourceStop(c.source);
    alSourcei(c.source, AL_BUFFER, 0);
    alDeleteSources(1, &c.source);
    if (c.buffers[0])
      alDeleteBuffers(kStreamBuffers, c.buffers.data());
  }
  if (!allBuffers_.empty())
    alDeleteBuffers(ALsizei(allBuffers_.size()), allBuffers_.data());
  reverb_.release();
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
}

// AL calls act on whichever context is current, so each public method that touches sources or the
// listener calls this first.
void OpenAlBackend::makeCurrent() {
  if (alcGetCurrentContext() != context_)
    alcMakeContextCurrent(context_);
}

// ------------------------------------------------ device

bool OpenAlBackend::open(Log& log, const OutputSettings& output, bool speaker) {
  // A second call changes nothing, even with other settings; setOutput() is the way to change
  // those.
  if (context_)
    return true;
  log_ = &log;
  output_ = output;
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    if (speaker)
      return openDirect(log);
    log.warning("audio: no sound: OpenAL has no loopback device");
    return false;
  }
  auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
      alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  renderSamples_ =
      reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  device_ = openLoopback ? openLoopback(nullptr) : nullptr;
  if (!device_ || !renderSamples_) {
    log.warning("audio: no sound: the OpenAL loopback device does not open");
    return false;
  }
  // Without this extension resetDevice_ is not fetched here, and configure() then reports failure
  // instead of changing the running device.
  if (alcIsExtensionPresent(device_, "ALC_SOFT_HRTF"))
    resetDevice_ =
        reinterpret_cast<LPALCRESETDEVICESOFT>(alcGetProcAddress(device_, "alcResetDeviceSOFT"));

  // Remembered apart from speaker_, which is zero while the speaker is closed, so configure()
  // still knows to open one.
  wantSpeaker_ = speaker;
  int wanted = channelsOf(output.mode);
  // The speaker opens before the context because the device may choose the channel count, and the
  // context has to be created with that same count.
  if (speaker && !openSpeaker(wanted)) {
    alcCloseDevice(device_);
    device_ = nullptr;
    return false;
  }
  if (!speaker)
    channels_ = wanted ? wanted : 2;

  std::vector<ALCint> attrs = attributes(output, channels_);
  context_ = alcCreateContext(device_, attrs.data());
  if (!context_) {
    log.warning("audio: no sound: OpenAL refuses " + std::to_string(channels_) +
                " channels of float at " + std::to_string(kRate) + " Hz");
    closeSpeaker();
    alcCloseDevice(device_);
    device_ = nullptr;
    return false;
  }
  // The extension queries and settings below need a current context, unlike the device queries
  // made with alc calls.
  makeCurrent();
  ALCint hrtf = 0;
  alcGetIntegerv(device_, ALC_HRTF_SOFT, 1, &hrtf);
  hrtfActive_ = hrtf != 0;
  perSourceModel_ = alIsExtensionPresent("AL_EXT_source_distance_model");
  if (perSourceModel_)
    alEnable(AL_SOURCE_DISTANCE_MODEL);
  spatializeStereo_ = alIsExtensionPresent("AL_SOFT_source_spatialize");
  if (alIsExtensionPresent("AL_SOFT_deferred_updates")) {
    deferUpdates_ = proc<LPALDEFERUPDATESSOFT>("alDeferUpdatesSOFT");
    processUpdates_ = proc<LPALPROCESSUPDATESSOFT>("alProcessUpdatesSOFT");
  }
  // The model for the whole context, which rules when sources cannot carry their own; then a
  // voice's attenuation choice has no effect.
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  reverb_.load(device_);
  // SDL opens a device paused, so the callback first runs here, once the context it renders is
  // complete.
  if (speaker_)
    SDL_PauseAudioDevice(speaker_, paused_ ? 1 : 0);
  return true;
}

// An OpenAL without a loopback device (the browser's) plays through its own
// output: stereo at its own rate, nothing to render by hand, and the layout
// and HRTF settings left as the device has them.
bool OpenAlBackend::openDirect(Log& log) {
  // Neither renderSamples_ nor resetDevice_ is fetched on this path.
  device_ = alcOpenDevice(nullptr);
  if (!device_) {
    log.warning("audio: no sound: no OpenAL device opens");
    return false;
  }
  context_ = alcCreateContext(device_, nullptr);
  if (!context_) {
    log.warning("audio: no sound: the OpenAL device makes no context");
    alcCloseDevice(device_);
    device_ = nullptr;
    return false;
  }
  channels_ = 2;
  makeCurrent();
  perSourceModel_ = alIsExtensionPresent("AL_EXT_source_distance_model");
  if (perSourceModel_)
    alEnable(AL_SOURCE_DISTANCE_MODEL);
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  reverb_.load(device_);
  log.info("audio: the device's own output (no loopback device)");
  return true;
}

// Builds a list of key and value pairs ended by a zero, used both to create the context and to
// reset it. The one auxiliary send is what carries a source to the reverb.
std::vector<ALCint> OpenAlBackend::attributes(const OutputSettings& output, int channels) const {
  // HRTF renders for two ears; on any other layout it is never asked for.
  bool hrtf = output.hrtf && channels == 2;
  return {ALC_FREQUENCY,
          kRate,
          ALC_FORMAT_CHANNELS_SOFT,
          channelFormat(channels),
          ALC_FORMAT_TYPE_SOFT,
          ALC_FLOAT_SOFT,
          ALC_HRTF_SOFT,
          hrtf ? ALC_TRUE : ALC_FALSE,
          ALC_MAX_AUXILIARY_SENDS,
          1,
          0};
}

bool OpenAlBackend::openSpeaker(int wantChannels) {
  if (!sdlAudio_) {
    // The audio subsystem is started once and noted in sdlAudio_, so reopening the speaker does
    // not start it again and the destructor stops it once.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      log_->warning(std::string("audio: no sound: ") + SDL_GetError());
      return false;
    }
    sdlAudio_ = true;
  }
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_F32SYS;
  want.channels = Uint8(wantChannels ? wantChannels : 2);
  want.samples = 512;
  want.callback = speak;
  want.userdata = this;
  SDL_AudioSpec have{};
  // The device's own layout when none is asked for; SDL converts the rest.
  int allow = wantChannels ? 0 : SDL_AUDIO_ALLOW_CHANNELS_CHANGE;
  speaker_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, allow);
  if (speaker_ && !wantChannels && channelFormat(have.channels) == ALC_STEREO_SOFT &&
      have.channels != 2) {
    // A layout OpenAL does not render: stereo, converted by SDL.
    SDL_CloseAudioDevice(speaker_);
    speaker_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  }
  if (!speaker_) {
    log_->warning(std::string("audio: no output device: ") + SDL_GetError());
    return false;
  }
  // This count must match the format given to OpenAL, since render() divides the callback's buffer
  // by it.
  channels_ = have.channels;
  return true;
}

void OpenAlBackend::closeSpeaker() {
  if (!speaker_)
    return;
  SDL_CloseAudioDevice(speaker_);
  speaker_ = 0;
}

// Applies new settings to the live device, so sources and buffers survive. A changed layout needs
// the speaker reopened, as SDL fixes the channel count on opening; the new one stays paused until
// the reset is done, so no block is rendered in the old layout.
bool OpenAlBackend::configure(const OutputSettings& output, bool newLayout) {
  if (!resetDevice_)
    return false;
  int wanted = channelsOf(output.mode);
  if (newLayout && wantSpeaker_) {
    closeSpeaker();
    if (!openSpeaker(wanted))
      return false;
  } else if (newLayout) {
    channels_ = wanted ? wanted : 2;
  }
  // Holds the callback off during the reset: when only HRTF changes, the speaker is still running
  // and could be inside render().
  if (speaker_)
    SDL_LockAudioDevice(speaker_);
  std::vector<ALCint> attrs = attributes(output, channels_);
  bool ok = resetDevice_(device_, attrs.data()) == ALC_TRUE;
  ALCint hrtf = 0;
  // Asks what the device really does, since a request for HRTF can be turned down.
  alcGetIntegerv(device_, ALC_HRTF_SOFT, 1, &hrtf);
  hrtfActive_ = hrtf != 0;
  if (speaker_) {
    SDL_UnlockAudioDevice(speaker_);
    SDL_PauseAudioDevice(speaker_, paused_ ? 1 : 0);
  }
  return ok;
}

void OpenAlBackend::setOutput(const OutputSettings& output) {
  OutputSettings before = output_;
  output_ = output;
  if (!context_ || (before.hrtf == output.hrtf && before.mode == output.mode))
    return;
  if (!configure(output, before.mode != output.mode) && log_)
    log_->warning("audio: the output settings could not all be applied");
}

// Fills the buffer with silence when there is nothing to render from, because SDL plays whatever
// the callback leaves there. With 2 channels, 1024 floats make 512 frames. The counter is atomic
// because this runs on the audio thread, and relaxed because it orders no other data.
void OpenAlBackend::render(std::span<float> out) {
  if (!device_ || !context_ || !renderSamples_ || channels_ <= 0) {
    std::fill(out.begin(), out.end(), 0.0f);
    return;
  }
  std::size_t frames = out.size() / std::size_t(channels_);
  renderSamples_(device_, out.data(), ALCsizei(frames));
  rendered_.fetch_add(frames, std::memory_order_relaxed);
}

// ------------------------------------------------ rooms

void OpenAlBackend::setReverb(int preset, float weight) {
  if (!reverb_.ok())
    return;
  makeCurrent();
  reverb_.apply(preset, weight);
}

// ------------------------------------------------ listener and levels

void OpenAlBackend::setListener(const ListenerPose& pose) {
  listener_ = pose;
}

void OpenAlBackend::setVolumes(const GroupVolumes& volumes) {
  volumes_ = volumes;
  if (!context_)
    return;
  makeCurrent();
  alListenerf(AL_GAIN, volumes_.master);
}

void OpenAlBackend::setPaused(bool paused) {
  if (paused == paused_)
    return;
  paused_ = paused;
  if (!context_)
    return;
  makeCurrent();
  for (Channel& c : pool_) {
    if (!c.inUse)
      continue;
    // Only sources playing at this moment are marked, so unpausing does not start one that mix()
    // had paused because its voice was missing from the list.
    ALint state = 0;
    alGetSourcei(c.source, AL_SOURCE_STATE, &state);
    if (paused && state == AL_PLAYING) {
      alSourcePause(c.source);
      c.pausedByGame = true;
    } else if (!paused && c.pausedByGame) {
      alSourcePlay(c.source);
      c.pausedByGame = false;
    }
  }
  // The voices hold their place either way; a stopped speaker costs nothing.
  if (speaker_)
    SDL_PauseAudioDevice(speaker_, paused ? 1 : 0);
}

// ------------------------------------------------ voices

void OpenAlBackend::mix(std::span<Voice* const> audible, double seconds) {
  if (!context_ || paused_)
    return;
  makeCurrent();
  // Holds back the changes below until processUpdates_(), so the listener and all sources move
  // together rather than one by one.
  if (deferUpdates_)
    deferUpdates_();
  // Channels served in this pass are stamped with this number; the second loop finds the others by
  // their older stamp.
  ++frame_;

  Vec3 ears = listener_.position;
  // Speed comes from the change since the last pass: 0.5 units in 1/60 s gives 30 units a second.
  // The first pass has no earlier place to compare with and a zero step cannot be divided by, so
  // both give zero.
  listenerVelocity_ =
      listenerPlaced_ && seconds > 0 ? (ears - lastListener_) * float(1 / seconds) : Vec3{};
  lastListener_ = ears;
  listenerPlaced_ = true;
  auto at = al(listener_.forward);
  auto up = al(listener_.up);
  ALfloat orientation[6] = {at[0], at[1], at[2], up[0], up[1], up[2]};
  alListenerfv(AL_POSITION, al(ears).data());
  alListenerfv(AL_ORIENTATION, orientation);
  alListenerf(AL_GAIN, volumes_.master);

  for (Voice* v : audible) {
    Channel* c = channelFor(*v);
    if (!c)
      continue;
    c->heard = frame_;
    c->loop = v->loop;
    place(*c, *v, seconds);
    if (c->stream)
      feed(*c);
  }
  // A channel whose voice was not in the list belongs to a paused voice.
  for (Channel& c : pool_) {
    if (!c.inUse || c.heard == frame_)
      continue;
    ALint state = 0;
    alGetSourcei(c.source, AL_SOURCE_STATE, &state);
    // A draining channel has no voice any more. It is kept supplied if it streams, and returns to
    // the pool once its source has stopped.
    if (c.draining) {
      if (c.stream)
        feed(c);
      if (state != AL_PLAYING)
        release(c);
    } else if (state == AL_PLAYING) {
      alSourcePause(c.source);
    }
  }
  if (processUpdates_)
    processUpdates_();
}

// Finds the voice's channel or claims a free one, and returns null when none can be had. A cue
// differing from the channel's means the voice was started afresh, so the source is set up again;
// otherwise only a paused source is resumed, and one that has stopped stays stopped.
OpenAlBackend::Channel* OpenAlBackend::channelFor(Voice& v) {
  if (v.channel >= 0) {
    Channel& c = pool_[std::size_t(v.channel)];
    if (c.cue != v.cue) {
      restart(c, v);
      return &c;
    }
    ALint state = 0;
    alGetSourcei(c.source, AL_SOURCE_STATE, &state);
    if (state == AL_PAUSED)
      alSourcePlay(c.source);
    return &c;
  }
  int index = freeChannel();
  if (index < 0) {
    if (log_)
      log_->errorOnce("audio:channels", "audio: more than " + std::to_string(kMaxChannels) +
                                            " voices at once; the newest are not heard");
    return nullptr;
  }
  v.channel = index;
  Channel& c = pool_[std::size_t(index)];
  c.inUse = true;
  restart(c, v);
  return &c;
}

// Reuses an idle channel before making another source. Indexes stay valid because the pool only
// grows, which lets a voice keep its channel as a number.
int OpenAlBackend::freeChannel() {
  for (std::size_t i = 0; i < pool_.size(); ++i) {
    if (!pool_[i].inUse)
      return int(i);
  }
  if (pool_.size() >= kMaxChannels)
    return -1;
  Channel c;
  // Clears any older error, so the check below speaks only for alGenSources. A driver may run out
  // of sources before the pool reaches its limit.
  alGetError();
  alGenSources(1, &c.source);
  if (alGetError() != AL_NO_ERROR)
    return -1;
  pool_.push_back(std::move(c));
  return int(pool_.size() - 1);
}

void OpenAlBackend::release(Channel& c) {
  alSourceStop(c.source);
  alSourcei(c.source, AL_BUFFER, 0);
  c.inUse = false;
  c.draining = false;
  c.pausedByGame = false;
  c.cue = 0;
  c.streamEnded = false;
}

void OpenAlBackend::voiceEnded(Voice& v, bool ranOut) {
  if (!context_ || v.channel < 0 || std::size_t(v.channel) >= pool_.size())
    return;
  makeCurrent();
  Channel& c = pool_[std::size_t(v.channel)];
  // The voice lets go at once, so if it plays again it claims another channel while this one may
  // still be sounding.
  v.channel = -1;
  c.cue = 0;
  // The speaker's clock and the game's differ by a hair: what is left of a
  // clip that ran out is still heard, cut off only by an explicit stop.
  if (ranOut) {
    // The channel stays in use while it drains, so freeChannel() passes over it. Looping is
    // switched off, or the source would never stop and the channel would never be freed.
    c.draining = true;
    c.loop = false;
    alSourcei(c.source, AL_LOOPING, AL_FALSE);
  } else {
    release(c);
  }
}

void OpenAlBackend::restart(Channel& c, Voice& v) {
  // OpenAL refuses a new buffer on a playing source, so it is stopped and emptied first.
  alSourceStop(c.source);
  alSourcei(c.source, AL_BUFFER, 0);
  // Recorded before anything can fail: a voice without a clip, or whose stream does not start,
  // stays silent instead of being tried again on every pass.
  c.cue = v.cue;
  c.draining = false;
  c.pausedByGame = false;
  // Forgets the last position, or the jump from the previous voice's place would count as speed
  // and bend the pitch.
  c.placed = false;
  c.spatialSet = false;
  c.loop = v.loop;
  const AudioClip* clip = v.clip.get();
  if (!clip)
    return;
  if (clip->streamed()) {
    if (!startStream(c, v, *clip))
      return;
  } else {
    c.stream.reset();
    alSourcei(c.source, AL_BUFFER, ALint(bufferFor(*clip)));
    alSourcef(c.source, AL_SEC_OFFSET, float(v.cuePosition));
  }
  applySpatial(c, v.spatial, clip);
  place(c, v, 0);
  alSourcePlay(c.source);
}

// Flat sounds sit at the listener's own position with no rolloff, so distance and direction do not
// touch them. A flat stereo clip also goes straight to the output channels, while others may be
// spread in space.
void OpenAlBackend::applySpatial(Channel& c, const Spatial& s, const AudioClip* clip) {
  ALuint src = c.source;
  bool stereo = clip && clip->channels() == 2;
  alSourcei(src, AL_SOURCE_RELATIVE, s.flat ? AL_TRUE : AL_FALSE);
  alSourcef(src, AL_REFERENCE_DISTANCE, s.minDistance);
  alSourcef(src, AL_MAX_DISTANCE, s.maxDistance);
  alSourcef(src, AL_ROLLOFF_FACTOR, s.flat ? 0.0f : s.rolloff);
  if (perSourceModel_)
    alSourcei(src, AL_DISTANCE_MODEL, distanceModel(s.attenuation));
  alSourcei(src, AL_DIRECT_CHANNELS_SOFT, s.flat && stereo ? AL_TRUE : AL_FALSE);
  if (spatializeStereo_)
    alSourcei(src, AL_SOURCE_SPATIALIZE_SOFT, s.flat ? AL_FALSE : AL_TRUE);
  // place() writes a velocity only while doppler is on, so this clears the old one when doppler is
  // switched off.
  alSource3f(src, AL_VELOCITY, 0, 0, 0);
  // The room colours what is in it, not the interface laid over it.
  if (reverb_.ok())
    reverb_.send(src, !s.flat);
  c.spatial = s;
  c.spatialSet = true;
}

void OpenAlBackend::place(Channel& c, const Voice& v, double seconds) {
  const Spatial& s = v.spatial;
  if (!c.spatialSet || !sameSpatial(c.spatial, s))
    applySpatial(c, s, v.clip.get());
  // Voice and group levels multiply here, and the master level is applied on the listener: 0.5 in
  // a group at 0.8 gives 0.4.
  alSourcef(c.source, AL_GAIN, v.volume * volumes_.group[std::size_t(s.group)]);
  // AL_LOOPING would repeat only the buffers queued at the moment, not the whole clip, so streamed
  // channels rely on c.loop instead.
  if (!c.stream)
    alSourcei(c.source, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
  if (s.flat) {
    alSource3f(c.source, AL_POSITION, 0, 0, 0);
    return;
  }
  // An emitter gone keeps sounding where it last was.
  Transform* emitter = v.emitter.get();
  // With no emitter and no earlier place, the sound starts at the listener.
  Vec3 where = emitter ? emitter->position() : (c.placed ? c.lastPosition : listener_.position);
  if (s.doppler && c.placed && seconds > 0) {
    // The listener's motion is taken off here, so the source carries the relative speed: both
    // moving at 10 units a second the same way gives zero and no pitch shift.
    Vec3 velocity = (where - c.lastPosition) * float(1 / seconds) - listenerVelocity_;
    alSourcefv(c.source, AL_VELOCITY, al(velocity).data());
  }
  alSourcefv(c.source, AL_POSITION, al(where).data());
  c.lastPosition = where;
  c.placed = true;
}

// Uploads a clip once and shares the buffer among all voices playing it. Each buffer also goes
// into allBuffers_, so one replaced in the map is still deleted at the end.
ALuint OpenAlBackend::bufferFor(const AudioClip& clip) {
  auto it = clipBuffers_.find(&clip);
  // The same address under another clip is a new clip: its old buffer stays
  // with whatever source still holds it, until the backend closes.
  if (it != clipBuffers_.end() && it->second.clip.get() == &clip)
    return it->second.buffer;
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  allBuffers_.push_back(buffer);
  const std::vector<float>& s = clip.samples();
  // OpenAL copies the samples and takes the size in bytes: 48000 mono samples are 192000 bytes.
  alBufferData(buffer, AL_FORMAT_MONO_FLOAT32, s.data(), ALsizei(s.size() * sizeof(float)),
               clip.sampleRate());
  clipBuffers_[&clip] = ClipBuffer{Ref<AudioClip>(&clip), buffer};
  return buffer;
}

}  // namespace qv
