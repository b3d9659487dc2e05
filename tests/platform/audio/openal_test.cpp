// What the player hears, rendered to memory through OpenAL's loopback
// device: no sound card needed. A machine where even that device does not
// open skips these tests.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <numbers>
#include <thread>
#include <vector>

#include "audio_registry.h"
#include "platform/audio/audio_preferences.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/detail/openal_backend.h"
#include "platform/audio/register_types.h"
#include "platform/audio/reverb_zone.h"
#include "platform/core/run.h"

namespace qv {
namespace {

using test::audioRegistry;

constexpr int kRate = OpenAlBackend::kRate;
constexpr float kFrame = 1.0f / 60;
constexpr int kFrameSamples = kRate / 60;

struct Levels {
  double left = 0, right = 0;
  double both() const { return std::sqrt((left * left + right * right) / 2); }
};

class LoopbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto backend = std::make_unique<OpenAlBackend>();
    if (!backend->open(run.log(), OutputSettings{.hrtf = false, .mode = OutputMode::Stereo}, false))
      GTEST_SKIP() << "OpenAL's loopback device does not open on this machine: " << lastLog();
    openal = backend.get();
    audio = &installAudio(run, QV_SOURCE_DIR "/tests/fixtures/audio", std::move(backend));
    GameObject& ears = run.createObject("camera");
    ears.setTag("MainCamera");
  }

  std::string lastLog() { return run.log().lines().empty() ? "" : run.log().lines().back(); }

  AudioClip& clip(const char* name, std::vector<float> samples) {
    auto c = std::make_unique<AudioClip>();
    c->name = name;
    c->setSamples(std::move(samples), kRate);
    return static_cast<AudioClip&>(run.assets().add(std::move(c)));
  }
  AudioClip& tone(const char* name, double seconds, double hz = 400) {
    std::vector<float> s(std::size_t(seconds * kRate));
    for (std::size_t i = 0; i < s.size(); ++i)
      s[i] = 0.25f * float(std::sin(2 * std::numbers::pi * hz * double(i) / kRate));
    return clip(name, std::move(s));
  }
  AudioClip& oggClip(const char* name, const char* file) {
    auto c = std::make_unique<AudioClip>();
    c->name = name;
    c->file = file;
    return static_cast<AudioClip&>(run.assets().add(std::move(c)));
  }

  AudioSource& speaker(const char* name, Vec3 at, AudioClip& c, Spatial spatial = {}) {
    GameObject& o = run.createObject(name);
    o.transform().setPosition(at);
    auto& s = o.addComponent<AudioSource>();
    s.setClip(&c);
    s.setSpatial(spatial);
    return s;
  }

  // Runs `frames` frames of the game and renders what each of them plays.
  std::vector<float> play(int frames) {
    std::vector<float> out;
    std::vector<float> block(std::size_t(kFrameSamples) * 2);
    for (int i = 0; i < frames; ++i) {
      run.frame(kFrame);
      openal->render(block);
      out.insert(out.end(), block.begin(), block.end());
    }
    return out;
  }

  static Levels levels(const std::vector<float>& stereo, std::size_t from = 0,
                       std::size_t to = SIZE_MAX) {
    Levels l;
    std::size_t n = 0;
    for (std::size_t f = from; f < std::min(to, stereo.size() / 2); ++f, ++n) {
      l.left += stereo[2 * f] * stereo[2 * f];
      l.right += stereo[2 * f + 1] * stereo[2 * f + 1];
    }
    if (n) {
      l.left = std::sqrt(l.left / double(n));
      l.right = std::sqrt(l.right / double(n));
    }
    return l;
  }

  qv::Run run{audioRegistry(), RunOptions{.echoLog = false}};
  OpenAlBackend* openal = nullptr;
  AudioSystem* audio = nullptr;
};

TEST_F(LoopbackTest, ASourceIsHeardFromWhereItIsAround) {
  AudioClip& hum = tone("hum", 1);
  struct Case {
    const char* what;
    Vec3 at;
    bool flat;
    double rightOverLeft;  // at least, or at most when below 1
  };
  // The listener looks down +z from the origin.
  const Case cases[] = {
      {"right", {3, 0, 0}, false, 4},
      {"left", {-3, 0, 0}, false, 0.25},
      {"flat, wherever its object is", {30, 0, 5}, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AudioSource& s = speaker(c.what, c.at, hum, Spatial{.flat = c.flat});
    s.play();
    Levels l = levels(play(6));
    s.stop();
    ASSERT_GT(l.both(), 0.01);
    double ratio = l.right / std::max(l.left, 1e-9);
    if (c.rightOverLeft > 1)
      EXPECT_GT(ratio, c.rightOverLeft);
    else if (c.rightOverLeft < 1)
      EXPECT_LT(ratio, c.rightOverLeft);
    else
      EXPECT_NEAR(ratio, 1, 0.02);
  }
}

TEST_F(LoopbackTest, FartherIsQuieterByTheSourcesModel) {
  AudioClip& hum = tone("hum", 1);
  struct Case {
    const char* attenuation;
    Attenuation model;
    float rolloff;
    double gainAt2, gainAt8;  // reference distance 1, max 10
  };
  const Case cases[] = {
      {"inverse", Attenuation::Inverse, 1, 1.0 / 2, 1.0 / 8},
      {"linear", Attenuation::Linear, 1, 1 - 1.0 / 9, 1 - 7.0 / 9},
      {"exponential", Attenuation::Exponential, 2, 1.0 / 4, 1.0 / 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attenuation);
    Spatial spatial{
        .minDistance = 1, .maxDistance = 10, .rolloff = c.rolloff, .attenuation = c.model};
    double heard[2];
    int i = 0;
    for (float d : {2.0f, 8.0f}) {
      AudioSource& s = speaker("ahead", {0, 0, d}, hum, spatial);
      s.play();
      heard[i++] = levels(play(6)).both();
      s.stop();
    }
    EXPECT_NEAR(heard[1] / heard[0], c.gainAt8 / c.gainAt2, 0.03 * c.gainAt8 / c.gainAt2);
  }
}

TEST_F(LoopbackTest, VolumeGroupsAreGainsOnTheirSources) {
  AudioClip& hum = tone("hum", 1);
  audio->setOutput({.hrtf = false, .mode = OutputMode::Stereo});
  AudioSource& steps =
      speaker("steps", {}, hum, Spatial{.flat = true, .group = VolumeGroup::Footsteps});
  steps.play();
  play(1);
  double full = levels(play(3)).both();
  struct Case {
    const char* what;
    GroupVolumes volumes;
    double expected;
  };
  const Case cases[] = {
      {"footsteps at half", {.master = 1, .group = {1, 1, 0.5f}}, 0.5},
      {"music down, not ours", {.master = 1, .group = {0, 1, 1}}, 1},
      {"master at a quarter", {.master = 0.25f, .group = {1, 1, 1}}, 0.25},
      {"master off", {.master = 0, .group = {1, 1, 1}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    applyAudioPreferences(*audio,
                          AudioPreferences{.output = audio->output(), .volumes = c.volumes});
    play(1);  // the change is heard from the next frame
    EXPECT_NEAR(levels(play(3)).both() / full, c.expected, 0.02);
  }
}

// A source rushing at the listener keeps its pitch unless it asks for Doppler.
TEST_F(LoopbackTest, DopplerBendsThePitchOnlyWhereAsked) {
  AudioClip& hum = tone("hum", 2);
  auto heardHz = [&](bool doppler) {
    AudioSource& s = speaker(
        "rusher", {0, 0, 60}, hum,
        Spatial{
            .flat = false, .minDistance = 1, .maxDistance = 100, .rolloff = 0, .doppler = doppler});
    s.play();
    std::vector<float> heard;
    for (int i = 0; i < 30; ++i) {  // 100 m/s towards the listener
      s.transform().translate({0, 0, -100 * kFrame});
      std::vector<float> frame = play(1);
      if (i >= 10)
        heard.insert(heard.end(), frame.begin(), frame.end());
    }
    s.stop();
    int crossings = 0;
    for (std::size_t f = 1; f < heard.size() / 2; ++f)
      crossings += (heard[2 * f - 2] < 0) != (heard[2 * f] < 0);
    return crossings / 2.0 / (double(heard.size() / 2) / kRate);
  };
  EXPECT_NEAR(heardHz(false), 400, 5);
  EXPECT_NEAR(heardHz(true), 400 * 343.3 / (343.3 - 100), 15);
}

// The settings panel's choices, as the preferences store keeps them.
TEST_F(LoopbackTest, OutputSettingsReachTheDevice) {
  struct Case {
    const char* mode;
    bool hrtf;
    int channels;
    bool hrtfHeard;
  };
  const Case cases[] = {
      {"stereo", false, 2, false}, {"stereo", true, 2, true}, {"mono", true, 1, false},
      {"5.1", false, 6, false},    {"7.1", false, 8, false},  {"quad", false, 4, false},
  };
  AudioSource& s = speaker("hum", {1, 0, 1}, tone("hum", 2));
  s.play();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    auto mode = outputModeNamed(c.mode);
    ASSERT_TRUE(mode);
    audio->setOutput({.hrtf = c.hrtf, .mode = *mode});
    EXPECT_EQ(openal->channels(), c.channels);
    if (c.hrtfHeard && !openal->hrtfActive())
      continue;  // no HRTF data set installed here
    EXPECT_EQ(openal->hrtfActive(), c.hrtfHeard);
    run.frame(kFrame);
    std::vector<float> block(std::size_t(kFrameSamples * c.channels));
    openal->render(block);
    float peak = 0;
    for (float x : block)
      peak = std::max(peak, std::abs(x));
    EXPECT_GT(peak, 0.01f) << "still heard after the device was reset";
  }
  EXPECT_FALSE(outputModeNamed("surround-ish"));
}

TEST_F(LoopbackTest, AReverbZoneLeavesATailAfterTheSound) {
  if (!openal->hasReverb())
    GTEST_SKIP() << "this OpenAL has no EFX reverb";
  AudioClip& knock = tone("knock", 0.05, 800);
  auto tail = [&] {
    AudioSource& s = speaker("knock", {0, 0, 2}, knock);
    s.play();
    std::vector<float> heard = play(30);
    // From 0.2 s on: the knock itself ended at 0.05 s.
    return levels(heard, std::size_t(0.2 * kRate)).both();
  };
  double dry = tail();
  GameObject& room = run.createObject("hallway");
  auto& zone = room.addComponent<ReverbZone>();
  zone.preset = "hallway";
  zone.size = {6, 3, 6};
  room.setActive(false);  // the preset is read when the zone is switched on
  room.setActive(true);
  double wet = tail();
  EXPECT_LT(dry, 1e-4);
  EXPECT_GT(wet, 10 * std::max(dry, 1e-5));

  // Far outside the box and its blend distance the room is not heard.
  room.transform().setPosition({100, 0, 0});
  EXPECT_LT(tail(), 1e-4);

  // A name no preset has: reported with the zone's path, and the room is dry.
  room.transform().setPosition({});
  zone.preset = "cathedral of sound";
  room.setActive(false);
  room.setActive(true);
  EXPECT_LT(tail(), 1e-4);
  EXPECT_TRUE(run.log().contains(
      "reverb zone on 'hallway': unknown preset 'cathedral of sound'; the room stays dry"));
}

// 0.5 s of a 400 Hz tone at 48 kHz: exactly 200 periods, so its loop has no seam.
TEST_F(LoopbackTest, AStreamedOggPlaysToItsEndAndLoopsWithoutAGap) {
  audio->setStreamThreshold(0);
  AudioClip& ogg = oggClip("tone", "tone_400hz.ogg");
  AudioSource& s = speaker("radio", {}, ogg, Spatial{.flat = true});
  s.play();
  ASSERT_TRUE(ogg.streamed()) << lastLog();
  EXPECT_NEAR(ogg.length(), 0.5, 1e-6);

  std::vector<float> once = play(45);
  EXPECT_FALSE(s.isPlaying());
  std::size_t last = 0;
  for (std::size_t f = 0; f < once.size() / 2; ++f) {
    if (std::abs(once[2 * f]) > 0.01f)
      last = f;
  }
  EXPECT_NEAR(double(last), 0.5 * kRate, 130) << "the stream's last period";

  s.setLoop(true);
  s.play();
  std::vector<float> looped = play(120);  // four times round
  EXPECT_TRUE(s.isPlaying());
  // Every period holds a peak and no step is steeper than the tone's own:
  // a gap or a jump at the seam would show as one or the other.
  const std::size_t period = kRate / 400;
  float peak = 0;
  for (std::size_t f = 0; f < looped.size() / 2; ++f)
    peak = std::max(peak, std::abs(looped[2 * f]));
  const float steepest = peak * float(2 * std::numbers::pi * 400 / kRate);
  for (std::size_t start = period; start + period < looped.size() / 2; start += period) {
    float high = 0;
    float step = 0;
    for (std::size_t f = start; f < start + period; ++f) {
      high = std::max(high, std::abs(looped[2 * f]));
      step = std::max(step, std::abs(looped[2 * f + 2] - looped[2 * f]));
    }
    ASSERT_GT(high, 0.7f * peak) << "a gap at frame " << start;
    ASSERT_LT(step, 1.5f * steepest) << "a jump at frame " << start;
  }
}

TEST_F(LoopbackTest, APausedVoiceResumesAtTheSampleItStoppedAt) {
  // A slow ramp: each sample's level says where in the clip it is.
  std::vector<float> ramp(kRate);
  for (std::size_t i = 0; i < ramp.size(); ++i)
    ramp[i] = 0.5f * float(i) / float(kRate);
  AudioSource& s = speaker("ramp", {}, clip("ramp", std::move(ramp)), Spatial{.flat = true});
  s.play();
  std::vector<float> before = play(10);
  std::size_t n = before.size() / 2;
  double perSample = (before[2 * (n - 1)] - before[2 * (n / 2)]) / double(n - 1 - n / 2);
  ASSERT_GT(perSample, 0);

  audio->pause();
  std::vector<float> away = play(20);
  EXPECT_EQ(levels(away).both(), 0) << "nothing sounds while paused";
  audio->resume();
  std::vector<float> after = play(2);
  EXPECT_NEAR(after[0], before[2 * (n - 1)] + perSample, 0.5 * perSample)
      << "the first sample after resuming is the next one of the clip";
  EXPECT_NEAR(s.time(), 12 * kFrame, 1e-4);
}

// The game's own path: an SDL output device pulls the sound on its thread
// (SDL's dummy driver here, so no speaker is needed), and a pause stops it.
TEST(SpeakerTest, TheSpeakerPullsSoundAndStopsWhilePaused) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Log log;
  log.setEcho(false);
  OpenAlBackend backend;
  if (!backend.open(log, OutputSettings{}, true))
    GTEST_SKIP() << "no OpenAL loopback device or SDL audio driver here";
  auto waitForSound = [&](int tries = 100) {
    std::uint64_t start = backend.renderedFrames();
    for (int i = 0; i < tries && backend.renderedFrames() == start; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return backend.renderedFrames() > start;
  };
  EXPECT_TRUE(waitForSound());
  backend.setPaused(true);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(waitForSound(20));
  backend.setPaused(false);
  EXPECT_TRUE(waitForSound());
  // A new layout reopens the speaker, which goes on pulling.
  backend.setOutput({.hrtf = false, .mode = OutputMode::Mono});
  EXPECT_EQ(backend.channels(), 1);
  EXPECT_TRUE(waitForSound());
}

}  // namespace
}  // namespace qv
