// The game's own music and ambience, heard through OpenAL's loopback device
// as a player would: the title is never silent, and a scene's music does
// not outstay it.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <vector>

#include "app/engine_setup.h"
#include "app/game_registry.h"
#include "app/headless_runner.h"
#include "flow/save_flag.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/detail/openal_backend.h"
#include "platform/core/run.h"
#include "temp_folder.h"

namespace qv::test {
namespace {

constexpr float kFrame = 1.0f / 60;

class MusicTest : public ::testing::Test {
 protected:
  // The game as the runner builds it, its speaker the loopback device.
  bool start(const char* scene) {
    auto backend = std::make_unique<OpenAlBackend>();
    if (!backend->open(run.log(), OutputSettings{}, false))
      return false;
    openal = backend.get();
    ContentLibrary content;
    ContentErrors errors;
    EXPECT_TRUE(content.open(QV_SOURCE_DIR "/content", errors));
    scenes = &installEngineSystems(run, std::move(content), dir / "data", std::move(backend));
    installGameSystems(run);
    ContentErrors shared;
    scenes->loadShared(shared);
    primeSaveFlag(run);
    return scenes->loadSceneNow(scenes->content().buildList().indexOf(scene));
  }

  // The RMS level of the next `seconds` of play.
  double level(double seconds) {
    std::vector<float> block(std::size_t(OpenAlBackend::kRate / 60) * 2);
    double sum = 0;
    std::size_t n = 0;
    for (int i = 0; i < int(seconds * 60 + 0.5); ++i) {
      run.frame(kFrame);
      openal->render(block);
      for (float x : block)
        sum += double(x) * x;
      n += block.size();
    }
    return std::sqrt(sum / double(n));
  }

  testfs::TempFolder dir{"music"};
  qv::Run run{gameRegistry(), RunOptions{.echoLog = false}};
  OpenAlBackend* openal = nullptr;
  SceneManager* scenes = nullptr;
};

TEST_F(MusicTest, TheTitlesMusicIsHeardWithinASecond) {
  if (!start("标题"))
    GTEST_SKIP() << "OpenAL's loopback device does not open on this machine";
  level(0.5);
  EXPECT_GT(level(0.5), 0.02) << "from half a second to one";
}

TEST_F(MusicTest, TheEndingsMusicIsGoneWithinTwoSecondsOfTheTitle) {
  if (!start("结局"))
    GTEST_SKIP() << "OpenAL's loopback device does not open on this machine";
  EXPECT_GT(level(1.5), 0.005);
  AudioClip* ending = run.assets().find<AudioClip>("片尾音乐");
  ASSERT_TRUE(ending);
  AudioSystem* audio = run.system<AudioSystem>();
  EXPECT_GT(audio->bedLevel(*ending), 0.5f);
  ASSERT_TRUE(scenes->loadSceneNow(0));
  level(2);
  EXPECT_EQ(audio->bedLevel(*ending), 0.0f);
  AudioClip* title = run.assets().find<AudioClip>("标题音乐");
  ASSERT_TRUE(title);
  EXPECT_GT(audio->bedLevel(*title), 0.9f);
}

// The runner's --audio: a headless run writes exactly the sound of its game
// time, and the same run writes the same bytes.
TEST(HeardRunTest, AHeadlessRunWritesWhatThePlayerHearsFrameForFrame) {
  testfs::TempFolder dir{"heard"};
  auto heard = [&](const char* name) {
    RunnerOptions o;
    o.contentDir = QV_SOURCE_DIR "/content";
    o.scene = "标题";
    o.frames = 90;
    o.dataDir = (dir / name).string();
    o.audioFile = (dir / (std::string(name) + ".raw")).string();
    EXPECT_EQ(runHeadless(o, gameRegistry()), 0);
    std::ifstream in(o.audioFile, std::ios::binary);
    std::vector<float> samples;
    for (float x; in.read(reinterpret_cast<char*>(&x), sizeof x);)
      samples.push_back(x);
    return samples;
  };
  std::vector<float> first = heard("one");
  if (first.empty())
    GTEST_SKIP() << "OpenAL's loopback device does not open on this machine";
  EXPECT_EQ(first.size(), std::size_t(90) * 800 * 2) << "1.5 s of stereo at 48 kHz";
  double sum = 0;
  for (std::size_t i = first.size() * 2 / 3; i < first.size(); ++i)
    sum += double(first[i]) * first[i];
  EXPECT_GT(std::sqrt(sum / double(first.size() / 3)), 0.02) << "the title's music by 1 s";
  EXPECT_EQ(heard("two"), first);
}

}  // namespace
}  // namespace qv::test
