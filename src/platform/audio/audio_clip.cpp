/*
 * Fills a clip by one of three routes: samples in memory, a file to stream, or nothing after a
 * fault. Each route clears what another may have left and sets `ready_`, so `AudioSystem::prepare`
 * doesn't read the clip again, even after a failure.
 */
#include "platform/audio/audio_clip.h"

#include "platform/audio/wav.h"
#include "platform/core/log.h"

namespace qv {

QV_DEFINE_TYPE(AudioClip, "AudioClip", Asset)

void AudioClip::reflect(TypeBuilder<AudioClip>& type) {
  type.field("file", &AudioClip::file);
}

void AudioClip::setSamples(std::vector<float> samples, int sampleRate) {
  samples_ = std::move(samples);
  streamFile_.clear();
  channels_ = 1;
  sampleRate_ = sampleRate > 0 ? sampleRate : 0;
  // 22050 samples at 44100 Hz give 0.5 s; a rate of 0 or less gives length 0 instead of a division
  // by zero.
  length_ = sampleRate_ > 0 ? double(samples_.size()) / sampleRate_ : 0;
  ready_ = true;
}

void AudioClip::setStream(std::filesystem::path file, int sampleRate, int channels,
                          std::uint64_t frames) {
  samples_.clear();
  streamFile_ = std::move(file);
  sampleRate_ = sampleRate > 0 ? sampleRate : 0;
  channels_ = channels > 0 ? channels : 1;
  length_ = sampleRate_ > 0 ? double(frames) / sampleRate_ : 0;
  ready_ = true;
}

bool AudioClip::loadWav(std::span<const std::uint8_t> bytes, std::string_view where, Log& log) {
  std::string error;
  auto wav = readWav(bytes, error);
  if (!wav) {
    // AudioSystem uses the same key for its own read faults, so they share one report per clip
    // name.
    log.errorOnce("clip:" + name,
                  "audio clip '" + name + "': " + std::string(where) + ": " + error);
    markBroken();
    return false;
  }
  setSamples(std::move(wav->samples), wav->sampleRate);
  return true;
}

void AudioClip::markBroken() {
  samples_.clear();
  streamFile_.clear();
  channels_ = 1;
  sampleRate_ = 0;
  length_ = 0;
  ready_ = true;
}

}  // namespace qv
