#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_registry.h"
#include "app/headless_runner.h"
#include "temp_folder.h"
#include "trace_events.h"

namespace qv::test {
namespace {

const std::string kContent = QV_SOURCE_DIR "/content";
const std::string kSegments = QV_SOURCE_DIR "/tests/fixtures/road/";

// The road's last stretch, from the static on the screen through the TV
// room to the ending and back to the title, played headless on the game's
// own content.
class TvRoadTest : public ::testing::Test {
 protected:
  testfs::TempFolder dir{"tv_road"};

  std::string play(const std::string& scene, const std::string& script, long long frames,
                   std::uint64_t seed = 1, std::vector<std::string> watch = {}, int every = 0) {
    RunnerOptions o;
    o.contentDir = kContent;
    o.scene = scene;
    o.frames = frames;
    o.seed = seed;
    o.inputFile = script;
    o.traceFile = (dir / ("trace" + std::to_string(runs_++) + ".jsonl")).string();
    o.watch = std::move(watch);
    o.watchAt.every = every;
    o.dataDir = (dir / ("data" + std::to_string(runs_))).string();
    EXPECT_EQ(runHeadless(o, gameRegistry()), 0);
    std::ifstream in(o.traceFile);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::string script(const std::string& name, const std::string& text) {
    std::filesystem::path p = dir / name;
    std::ofstream(p) << text;
    return p.string();
  }

  // The trace's road events in order, without their frame and time stamps.
  static std::vector<std::string> road(const std::string& trace) {
    return traceEvents(trace, {"scene", "save", "restore", "death", "quit"});
  }

  static int frameOf(const std::string& trace, const std::string& event) {
    std::size_t at = trace.find(event);
    if (at == std::string::npos)
      return -1;
    std::size_t f = trace.rfind("\"frame\":", trace.find('\n', at));
    return std::stoi(trace.substr(f + 8));
  }

  int runs_ = 0;
};

const char* const kTvLevel = R"({"event":"scene","name":"电视关卡","index":8})";
const char* const kSaved = R"({"event":"save","object":"存档点","index":8,"doors":false})";
const char* const kEnding = R"({"event":"scene","name":"结局","index":9})";
const char* const kTitle = R"({"event":"scene","name":"标题","index":0})";

// Each segment from its scene's first frame to its way out. The watcher's
// delays are random: the segments hold for any seed, so a few are tried.
TEST_F(TvRoadTest, EachSegmentPlaysToItsExitWhateverTheWatchersDelays) {
  struct Case {
    const char* scene;
    const char* segment;
    long long frames;
    std::vector<std::string> events;
  } cases[] = {
      {"电视过度场景",
       "电视过度场景_交接.txt",
       300,
       {R"({"event":"scene","name":"电视过度场景","index":7})", kTvLevel, kSaved}},
      {"电视关卡", "电视关卡_通关.txt", 3700, {kTvLevel, kSaved, kEnding}},
      {"电视关卡", "电视关卡_看屏幕.txt", 900, {kTvLevel, kSaved, kEnding}},
      {"电视关卡",
       "电视关卡_死于巡逻.txt",
       1700,
       {kTvLevel, kSaved, R"({"event":"death","by":"tv watcher","object":"死亡镜头"})",
        R"({"event":"death","by":"death camera","object":"死亡界面"})", kTvLevel,
        R"({"event":"restore","object":"存档管理","index":8,"restored":"level"})", kSaved}},
      {"结局", "结局_回标题.txt", 3300, {kEnding, kTitle}},
  };
  for (const Case& c : cases) {
    for (std::uint64_t seed : {1u, 2u, 3u}) {
      SCOPED_TRACE(std::string(c.segment) + ", seed " + std::to_string(seed));
      std::string trace = play(c.scene, kSegments + c.segment, c.frames, seed);
      EXPECT_EQ(road(trace), c.events) << trace;
    }
  }
}

// The segments chain in one run, each counting from its scene's arrival,
// as the whole road plays them.
TEST_F(TvRoadTest, TheSegmentsChainFromTheStaticToTheTitle) {
  std::string chained;
  for (const char* segment : {"电视过度场景_交接.txt", "电视关卡_通关.txt", "结局_回标题.txt"}) {
    std::ifstream in(kSegments + segment);
    std::ostringstream text;
    text << in.rdbuf();
    chained += text.str() + "\n";
  }
  std::string trace = play("电视过度场景", script("chained.txt", chained), 7500);
  EXPECT_EQ(road(trace), (std::vector<std::string>{
                             R"({"event":"scene","name":"电视过度场景","index":7})",
                             kTvLevel,
                             kSaved,
                             kEnding,
                             kTitle,
                         }))
      << trace;
}

// Sitting and hiding for good: the watcher still comes and goes, and the
// flag it reads stays up; the ending takes over fifty seconds after the
// player sat down, not counting the walk.
TEST_F(TvRoadTest, TheWatcherComesAndGoesWhileThePlayerHides) {
  std::string trace = play("电视关卡", kSegments + "电视关卡_通关.txt", 3700, 1,
                           {"守望者", "坐姿:躲藏系统.是否躲藏"}, 30);
  auto seen = [&](const std::string& what) { return trace.find(what) != std::string::npos; };
  EXPECT_TRUE(seen(R"("path":"守望者","found":true,"position":[0,0,0],"active":true)")) << trace;
  EXPECT_TRUE(seen(R"("path":"守望者","found":true,"position":[0,0,0],"active":false)"));
  EXPECT_TRUE(seen(R"("field":"是否躲藏","found":true,"value":true)"));
  int sat = 600;
  int ending = frameOf(trace, R"("name":"结局","index":9)");
  EXPECT_GT(ending, sat + 50 * 60 - 60) << trace;
  EXPECT_LT(ending, sat + 50 * 60 + 60);
}

// The reload after the watcher's catch starts the level again at its save
// point, walking, with the seated set put away.
TEST_F(TvRoadTest, TheReloadAfterACatchStandsThePlayerAtTheStartOnFoot) {
  std::string trace = play("电视关卡", kSegments + "电视关卡_死于巡逻.txt", 1660, 1,
                           {"角色", "坐姿", "画布/摇杆", "死亡镜头"});
  auto has = [&](const std::string& what) { return trace.find(what) != std::string::npos; };
  EXPECT_TRUE(has(R"("path":"角色","found":true,"position":[0,)")) << trace;
  EXPECT_TRUE(has(R"("path":"坐姿","found":true,"position":[0,0,0],"active":false)"));
  EXPECT_TRUE(has(R"("path":"画布/摇杆","found":true,"position":[420,330,0],"active":true)"));
  EXPECT_TRUE(has(R"("path":"死亡镜头","found":true,"position":[6,1.15,24.15],"active":false)"));
}

// The sofa's settings are a panel of their own: its buttons act on it and
// its back button returns to the seated controls, not to the walking ones.
TEST_F(TvRoadTest, TheSofasSettingsCloseBackToTheSeat) {
  std::ifstream in(kSegments + "电视关卡_死于巡逻.txt");
  std::ostringstream walk;
  walk << in.rdbuf();
  std::string text = walk.str();
  text = text.substr(0, text.find("at 1640")) +
         "at 640 press 坐姿/界面/设置\n"
         "at 650 press 沙发设置画布/显示帧数\n"
         "at 660 press 沙发设置画布/返回\n";
  std::string trace = play("电视关卡", script("settings.txt", text), 670, 1,
                           {"坐姿/界面", "沙发设置画布", "画布", "其他图层"});
  auto has = [&](const std::string& what) { return trace.find(what) != std::string::npos; };
  EXPECT_TRUE(has(R"("path":"坐姿/界面","found":true,"position":[0,0,0],"active":true)")) << trace;
  EXPECT_TRUE(has(R"("path":"沙发设置画布","found":true,"position":[0,0,0],"active":false)"));
  EXPECT_TRUE(has(R"("path":"画布","found":true,"position":[0,0,0],"active":false)"));
  EXPECT_EQ(trace.find(R"("event":"log")"), std::string::npos) << trace;
}

// The ending skips at once from its first button, and left alone goes back
// to the title by itself at 58 seconds.
TEST_F(TvRoadTest, TheEndingSkipsOrReturnsToTheTitleByItself) {
  std::string skipped = play("结局", script("skip.txt", "at 60 press 片尾/跳过\n"), 120);
  EXPECT_EQ(frameOf(skipped, R"("name":"标题")"), 60) << skipped;
  std::string waited = play("结局", script("idle.txt", "# nothing pressed\n"), 3600);
  EXPECT_EQ(road(waited), (std::vector<std::string>{kEnding, kTitle})) << waited;
  EXPECT_EQ(frameOf(waited, R"("name":"标题")"), 3481);
}

}  // namespace
}  // namespace qv::test
