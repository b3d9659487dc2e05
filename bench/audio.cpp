// The cost of sound per frame with 32 3D voices playing: the audio thread's
// OpenAL render of one 60 Hz frame, and the main thread's share (the audio
// system's frame, placing every voice on its source).

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/detail/openal_backend.h"
#include "platform/audio/ogg.h"
#include "platform/audio/register_types.h"
#include "platform/audio/reverb_zone.h"
#include "platform/core/run.h"

namespace qv {
namespace {

// Times a frame's audio work on both sides, plus the decoding of streamed clips. Level builds the
// shared scene: a run, a reverb room and a ring of looping voices, with a raw pointer kept to the
// backend so that the benchmarks can pull blocks from it directly. The render benchmarks time only
// that pull, while the moving-voices one times the run's frame and renders untimed. Level can fail
// to open its device, so ok has to be checked before anything is rendered.
constexpr int kVoices = 32;
constexpr float kFrame = 1.0f / 60;

const Registry& audioRegistry() {
  static Registry r = [] {
    Registry reg;
    registerAudioTypes(reg);
    return reg;
  }();
  return r;
}

struct Level {
  explicit Level(bool hrtf) {
    auto backend = std::make_unique<OpenAlBackend>();
    ok = backend->open(run.log(), {.hrtf = hrtf, .mode = OutputMode::Stereo}, false);
    // Taken before the move below hands ownership to the audio system; valid only as long as run
    // lives.
    openal = backend.get();
    AudioSystem& audio = installAudio(run, {}, std::move(backend));
    if (!ok)
      return;
    hrtfActive = openal->hrtfActive();
    run.createObject("camera").setTag("MainCamera");
    GameObject& room = run.createObject("room");
    auto& zone = room.addComponent<ReverbZone>();
    zone.preset = "factory_hall";
    // The preset is set after the zone has joined an active room, so switching the room off and on
    // enables the zone again with the preset in place.
    room.setActive(false);
    room.setActive(true);

    auto c = std::make_unique<AudioClip>();
    c->name = "hum";
    std::vector<float> s(OpenAlBackend::kRate);
    // The buffer holds exactly 220 whole cycles, so the loop joins end to start without a click.
    for (std::size_t i = 0; i < s.size(); ++i)
      s[i] = 0.05f * float(std::sin(2 * std::numbers::pi * 220 * double(i) / s.size()));
    c->setSamples(std::move(s), 44100);  // resampled, as most content is
    auto& clip = static_cast<AudioClip&>(run.assets().add(std::move(c)));
    for (int i = 0; i < kVoices; ++i) {
      GameObject& o = run.createObject("voice");
      // Steps of 0.7 radians around a circle of radius 8 never land on the same spot: voice 9 is
      // at 6.3 radians, just past a full turn (6.283) and so about 0.13 from voice 0.
      float a = float(i) * 0.7f;
      o.transform().setPosition({8 * std::cos(a), 0.5f, 8 * std::sin(a)});
      auto& source = o.addComponent<AudioSource>();
      source.setClip(&clip);
      source.setLoop(true);
      source.play();
      voices.push_back(&o.transform());
    }
    (void)audio;
    run.frame(kFrame);
  }

  qv::Run run{audioRegistry(), RunOptions{.echoLog = false}};
  OpenAlBackend* openal = nullptr;
  std::vector<Transform*> voices;
  bool ok = false;
  bool hrtfActive = false;
};

void renderFrame(benchmark::State& state, bool hrtf) {
  Level level(hrtf);
  if (!level.ok) {
    state.SkipWithError("OpenAL's loopback device does not open here");
    return;
  }
  // One frame's worth of samples for two interleaved channels, matching the stereo mode the
  // backend was opened with.
  std::vector<float> block(std::size_t(OpenAlBackend::kRate / 60) * 2);
  for (auto _ : state) {
    level.openal->render(block);
    benchmark::DoNotOptimize(block.data());
  }
  // Reports what the backend granted, which may differ from what was asked for.
  state.counters["hrtf"] = level.hrtfActive ? 1 : 0;
}

void BM_Render32VoicesPerFrame(benchmark::State& state) {
  renderFrame(state, false);
}
BENCHMARK(BM_Render32VoicesPerFrame)->Unit(benchmark::kMicrosecond);

void BM_Render32VoicesPerFrameHrtf(benchmark::State& state) {
  renderFrame(state, true);
}
BENCHMARK(BM_Render32VoicesPerFrameHrtf)->Unit(benchmark::kMicrosecond);

// The game's side: every voice moves a little each frame and is placed anew.
void BM_AudioFrame32MovingVoices(benchmark::State& state) {
  Level level(false);
  if (!level.ok) {
    state.SkipWithError("OpenAL's loopback device does not open here");
    return;
  }
  std::vector<float> block(std::size_t(OpenAlBackend::kRate / 60) * 2);
  float t = 0;
  for (auto _ : state) {
    t += kFrame;
    // The steps add up to about 0.6 * (1 - cos t), so each voice sways between 0 and 1.2 along x
    // and never drifts away.
    for (Transform* v : level.voices)
      v->translate({0.01f * std::sin(t), 0, 0});
    level.run.frame(kFrame);
    state.PauseTiming();
    level.openal->render(block);  // keeps the stream of sources moving along
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AudioFrame32MovingVoices)->Unit(benchmark::kMicrosecond);

// One piece of a streamed clip, as a frame tops a stream up with it.
void BM_StreamPieceDecode(benchmark::State& state) {
  OggStream stream;
  std::string error;
  if (!stream.open(QV_SOURCE_DIR "/tests/fixtures/audio/tone_400hz.ogg", error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::vector<float> piece(2048 * std::size_t(stream.info().channels));
  for (auto _ : state) {
    // A short read means the stream has ended; the rewind is left out of the timing, so any number
    // of iterations can run on one file.
    if (stream.read(piece) < 2048) {
      state.PauseTiming();
      stream.seek(0);
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(piece.data());
  }
}
BENCHMARK(BM_StreamPieceDecode)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qv
