#include "platform/audio/sdl_backend.h"

#include <SDL.h>

#include <cmath>
#include <string>

#include "platform/audio/mixer.h"
#include "platform/core/log.h"

namespace qv {
namespace {

constexpr int kRate = 44100;
// Sound runs this far ahead of the frame: enough to ride out a late frame,
// short enough that a footstep lands with the step.
constexpr double kLeadSeconds = 0.06;
constexpr double kStarvedSeconds = 0.01;
// After a long stall the queue holds stale sound; drop it rather than lag.
constexpr double kStaleSeconds = 0.25;

}  // namespace

SdlBackend::~SdlBackend() {
  if (device_) {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

bool SdlBackend::open(Log& log) {
  if (device_)
    return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log.warning(std::string("audio: no sound: ") + SDL_GetError());
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 512;
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (!device_) {
    log.warning(std::string("audio: no output device: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  rate_ = have.freq;
  buffer_.reserve(std::size_t(rate_ * kStaleSeconds) + 1);
  SDL_PauseAudioDevice(device_, paused_ ? 1 : 0);
  return true;
}

void SdlBackend::keepQueueFilled() {
  std::size_t queued = SDL_GetQueuedAudioSize(device_) / sizeof(float);
  if (queued > std::size_t(rate_ * kStaleSeconds)) {
    SDL_ClearQueuedAudio(device_);
    queued = 0;
  }
  if (queued < std::size_t(rate_ * kStarvedSeconds)) {
    std::size_t lead = std::size_t(rate_ * kLeadSeconds) - queued;
    buffer_.assign(lead, 0.0f);
    SDL_QueueAudio(device_, buffer_.data(), Uint32(lead * sizeof(float)));
  }
}

void SdlBackend::setPaused(bool paused) {
  paused_ = paused;
  if (!device_)
    return;
  SDL_PauseAudioDevice(device_, paused ? 1 : 0);
  // What was queued belongs to the moment of the pause, not to the resume.
  if (paused) {
    SDL_ClearQueuedAudio(device_);
    carry_ = 0;
  }
}

double SdlBackend::queuedSeconds() const {
  if (!device_ || rate_ <= 0)
    return 0;
  return double(SDL_GetQueuedAudioSize(device_)) / sizeof(float) / rate_;
}

void SdlBackend::mix(std::span<Voice* const> audible, double seconds) {
  // A paused device does not drain, so nothing more is queued on it.
  if (!device_ || paused_ || seconds <= 0)
    return;
  keepQueueFilled();
  double exact = seconds * rate_ + carry_;
  double whole = std::floor(exact);
  carry_ = exact - whole;
  std::size_t n = std::size_t(std::min(whole, rate_ * kStaleSeconds));
  buffer_.assign(n, 0.0f);
  for (Voice* v : audible)
    mixVoice(buffer_, rate_, *v);
  limit(buffer_);
  SDL_QueueAudio(device_, buffer_.data(), Uint32(n * sizeof(float)));
}

}  // namespace qv
