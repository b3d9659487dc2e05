#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/game_registry.h"
#include "app/headless_runner.h"
#include "temp_folder.h"
#include "trace_events.h"

namespace qv::test {
namespace {

const std::string kContent = QV_SOURCE_DIR "/content";
const std::string kSegments = QV_SOURCE_DIR "/tests/fixtures/road/";

struct Section {
  std::string scene;
  std::string script;
};

// A segment's sections, each opened by a `scene NAME` line and counting its
// frames from that scene's arrival; the section's own lines without it.
std::vector<Section> sections(const std::string& segment) {
  std::ifstream in(kSegments + segment);
  EXPECT_TRUE(in) << segment;
  std::vector<Section> out;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("scene ", 0) == 0)
      out.push_back({line.substr(6), {}});
    else if (!out.empty())
      out.back().script += line + "\n";
  }
  return out;
}

// The warehouse floor and its arcade played headless on the game's own
// content. Runs of one test share the save file and the preferences.
class WarehouseRoadTest : public ::testing::Test {
 protected:
  testfs::TempFolder dir{"warehouse"};

  // Plays a whole segment file from the scene its first line names.
  std::string play(const std::string& segment, long long frames,
                   std::vector<std::string> watch = {}, std::string watchAt = "end") {
    std::vector<Section> parts = sections(segment);
    EXPECT_FALSE(parts.empty()) << segment;
    std::ifstream in(kSegments + segment);
    std::ostringstream text;
    text << in.rdbuf();
    return play(Section{parts.empty() ? "" : parts[0].scene, text.str()}, frames, std::move(watch),
                std::move(watchAt));
  }

  std::string play(const Section& section, long long frames, std::vector<std::string> watch = {},
                   std::string watchAt = "end") {
    std::string n = std::to_string(runs_++);
    RunnerOptions o;
    o.contentDir = kContent;
    o.scene = section.scene;
    o.frames = frames;
    o.seed = 1;
    o.inputFile = (dir / ("input" + n + ".txt")).string();
    std::ofstream(o.inputFile) << section.script;
    o.traceFile = (dir / ("trace" + n + ".jsonl")).string();
    o.watch = std::move(watch);
    std::string why;
    if (watchAt.empty())  // no frames named: every tenth
      o.watchAt.every = 10;
    else
      EXPECT_TRUE(parseWatchFrames(watchAt, o.watchAt, why)) << why;
    o.dataDir = (dir / "data").string();
    EXPECT_EQ(runHeadless(o, gameRegistry()), 0);
    return read(o.traceFile);
  }

  std::string preferences() const { return read(dir / "data" / "preferences.json"); }

  static std::string read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // The trace's lines of the given events, in order, without the frame and
  // time stamps.
  static std::vector<std::string> road(const std::string& trace,
                                       const std::vector<std::string>& events) {
    return traceEvents(trace, events);
  }

  // The trace up to and with the arrival in `scene`: what happens there
  // belongs to that scene's own play-throughs.
  static std::string untilScene(const std::string& trace, const std::string& scene) {
    std::string out;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
      out += line + "\n";
      if (line.find("{\"event\":\"scene\"") == 0 &&
          line.find("\"name\":\"" + scene + "\"") != std::string::npos)
        break;
    }
    return out;
  }

  // The state line of a watched path (the last one written).
  static std::string stateOf(const std::string& trace, const std::string& path) {
    std::string found;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);)
      if (line.find(R"("event":"state")") != std::string::npos &&
          line.find("\"path\":\"" + path + "\",") != std::string::npos)
        found = line;
    return found;
  }

  // The watched backpack's item numbers as they change, while it is there.
  static std::vector<std::string> backpackChanges(const std::string& trace) {
    std::vector<std::string> out;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
      if (line.find(R"("field":"id","found":true)") == std::string::npos)
        continue;
      std::size_t at = line.find("\"value\":");
      std::string ids = line.substr(at + 8, line.find(']', at) - at - 7);
      if (out.empty() || out.back() != ids)
        out.push_back(ids);
    }
    return out;
  }

  // The backpack's item numbers at a watched frame, as the trace writes them.
  static std::string backpackAt(const std::string& trace, long long frame) {
    std::string head = "\"frame\":" + std::to_string(frame) + ",";
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
      if (line.find(head) == std::string::npos || line.find(R"("field":"id")") == std::string::npos)
        continue;
      std::size_t at = line.find("\"value\":");
      return line.substr(at + 8, line.find(']', at) - at - 7);
    }
    return "not watched";
  }

  int runs_ = 0;
};

const std::vector<std::string> kRoadEvents = {"scene", "save", "restore", "hint", "death", "quit"};
const std::string kBackpack = "玩家画布:射线检测.id";

// Cabinet, mini-game, back with the coin, vending machine, fuel can, lift:
// the two visits of the level with the mini-game between, in one run, as
// the road chains them.
TEST_F(WarehouseRoadTest, TheArcadeCoinBuysTheFuelThatRunsTheFreightLift) {
  std::vector<Section> toCabinet = sections("level1_游戏机.txt");
  std::vector<Section> arcade = sections("小游戏2_赢.txt");
  std::vector<Section> toLift = sections("level1_电梯.txt");
  ASSERT_EQ(toCabinet.size(), 1u);
  ASSERT_EQ(arcade.size(), 1u);
  ASSERT_EQ(toLift.size(), 1u);
  std::string script;
  for (const Section& s : {toCabinet[0], arcade[0], toLift[0]})
    script += "scene " + s.scene + "\n" + s.script;
  std::string trace =
      untilScene(play(Section{"level1", script}, 3000, {kBackpack}, ""), "电视过度场景");
  EXPECT_EQ(road(trace, kRoadEvents),
            (std::vector<std::string>{
                R"({"event":"scene","name":"level1","index":5})",
                R"({"event":"save","object":"南区/存档点","index":5,"doors":true})",
                R"({"event":"hint","text":"已保存","object":"玩家画布"})",
                R"({"event":"save","object":"北区/存档点","index":5,"doors":true})",
                R"({"event":"hint","text":"已保存","object":"玩家画布"})",
                R"({"event":"scene","name":"小游戏2","index":6})",
                R"({"event":"scene","name":"level1","index":5})",
                // Restored first, then the prize joins the backpack, and the
                // save point that sees the restored player keeps the coin.
                R"({"event":"restore","object":"存档管理","index":5,"restored":"level"})",
                R"({"event":"save","object":"北区/存档点","index":5,"doors":true})",
                R"({"event":"hint","text":"已保存","object":"玩家画布"})",
                R"({"event":"scene","name":"电视过度场景","index":7})",
            }))
      << trace;
  // The coin, spent in the machine, the fuel can, still held on the ride.
  EXPECT_EQ(backpackChanges(trace), (std::vector<std::string>{"[]", "[6]", "[]", "[7]"})) << trace;
  EXPECT_NE(trace.find(R"("clip":"电梯运行","object":"货梯/电梯加油")"), std::string::npos);
  // Saved with the coin, the prize is spent: no second coin later.
  EXPECT_NE(preferences().find("没有"), std::string::npos) << preferences();
}

// The mini-game alone, in a game without a save: eight coins, the door, and
// the warehouse grants the coin; the runner's last stride carries on there
// and the first save point keeps the coin and spends the prize.
TEST_F(WarehouseRoadTest, TheWonMiniGameHandsTheCoinToTheWarehouse) {
  std::string trace = play("小游戏2_赢.txt", 1000, {"界面/计数:Text.text", kBackpack}, "900,end");
  EXPECT_EQ(road(trace, kRoadEvents),
            (std::vector<std::string>{
                R"({"event":"scene","name":"小游戏2","index":6})",
                R"({"event":"scene","name":"level1","index":5})",
                R"({"event":"save","object":"南区/存档点","index":5,"doors":true})",
                R"({"event":"hint","text":"已保存","object":"玩家画布"})",
            }))
      << trace;
  EXPECT_NE(trace.find(R"("value":"剩余金币数量:0")"), std::string::npos) << trace;
  EXPECT_EQ(backpackChanges(trace), (std::vector<std::string>{"[6]"})) << trace;
  EXPECT_NE(preferences().find("没有"), std::string::npos) << preferences();
}

// ID card, office door, USB stick, TV.
TEST_F(WarehouseRoadTest, TheIdCardOpensTheOfficeAndItsStickFeedsTheTv) {
  std::string trace =
      play("level1_电视.txt", 2700, {kBackpack}, "654,656,1184,1270,1474,1476,2620");
  EXPECT_EQ(road(trace, kRoadEvents),
            (std::vector<std::string>{
                R"({"event":"scene","name":"level1","index":5})",
                R"({"event":"save","object":"南区/存档点","index":5,"doors":true})",
                R"({"event":"hint","text":"已保存","object":"玩家画布"})",
                R"({"event":"save","object":"北区/存档点","index":5,"doors":true})",
                R"({"event":"hint","text":"已保存","object":"玩家画布"})",
                R"({"event":"hint","text":"已打开","object":"玩家画布"})",
                R"({"event":"scene","name":"电视过度场景","index":7})",
            }))
      << trace;
  const std::vector<std::pair<long long, std::string>> held = {
      {654, "[]"},  {656, "[9]"},   {1184, "[9]"}, {1270, "[]"},
      {1474, "[]"}, {1476, "[10]"}, {2620, "[10]"}};
  for (const auto& [frame, ids] : held)
    EXPECT_EQ(backpackAt(trace, frame), ids) << "frame " << frame;
}

// Off the maze's elevator, as the whole road arrives: the warehouse's
// hostiles start in their own aisles, not on the maze's navigation mesh.
TEST_F(WarehouseRoadTest, FromTheMazesElevatorTheTvRoadLeadsOn) {
  std::ifstream first(QV_SOURCE_DIR "/content/demo/first_road.txt");
  std::ifstream tv(kSegments + "level1_电视.txt");
  std::ostringstream text;
  text << first.rdbuf() << tv.rdbuf();
  std::string trace = untilScene(play(Section{"", text.str()}, 5200), "电视过度场景");
  std::vector<std::string> scenes = road(trace, {"scene", "quit"});
  ASSERT_GE(scenes.size(), 2u) << trace;
  EXPECT_EQ(scenes[scenes.size() - 2], R"({"event":"scene","name":"level1","index":5})");
  EXPECT_EQ(scenes.back(), R"({"event":"scene","name":"电视过度场景","index":7})") << trace;
}

// Its touch ends the game; the next start continues from the save.
TEST_F(WarehouseRoadTest, TheSkinStealerEndsTheGameAndTheNextStartContinuesFromTheSave) {
  std::vector<Section> segment = sections("level1_死于切皮者.txt");
  ASSERT_EQ(segment.size(), 2u);
  std::string caught = play(segment[0], 900);
  EXPECT_EQ(road(caught, kRoadEvents),
            (std::vector<std::string>{
                R"({"event":"scene","name":"level1","index":5})",
                R"({"event":"save","object":"南区/存档点","index":5,"doors":true})",
                R"({"event":"hint","text":"已保存","object":"玩家画布"})",
                R"({"event":"quit"})",
            }))
      << caught;
  // The rush is heard before the touch.
  std::size_t rush = caught.find(R"("clip":"追逐","object":"人群/切皮者")");
  EXPECT_LT(rush, caught.find(R"("event":"quit")"));
  // Its face fills the screen for a second and more before the game ends,
  // and what took the player is kept for the next start.
  std::vector<std::string> scares;
  std::istringstream lines(caught);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(R"({"event":"scare")", 0) == 0 || line.rfind(R"({"event":"quit")", 0) == 0)
      scares.push_back(line);
  }
  auto frameOf = [](const std::string& line) {
    return std::stoll(line.substr(line.find(R"("frame":)") + 8));
  };
  ASSERT_EQ(scares.size(), 2u) << caught;
  EXPECT_NE(scares[0].find(R"("by":"切皮者")"), std::string::npos) << scares[0];
  EXPECT_GE(frameOf(scares[1]) - frameOf(scares[0]), 60) << caught;
  EXPECT_NE(preferences().find("切皮者"), std::string::npos) << preferences();

  std::string next = play(segment[1], 400, {"界面/主菜单/结局:Text.text", "界面/主菜单/结局"}, "5");
  EXPECT_NE(
      next.find(R"("value":"上一次，那个装成工人的东西碰到了你。\n你可以从最后的存档继续。")"),
      std::string::npos)
      << next;
  EXPECT_NE(next.find(R"("path":"界面/主菜单/结局","found":true,)"), std::string::npos) << next;
  // Continuing clears it: the start after that says nothing.
  EXPECT_EQ(preferences().find("切皮者"), std::string::npos) << preferences();
  EXPECT_EQ(road(next, kRoadEvents),
            (std::vector<std::string>{
                R"({"event":"scene","name":"标题","index":0})",
                R"({"event":"scene","name":"加载","index":1})",
                R"({"event":"scene","name":"level1","index":5})",
                R"({"event":"restore","object":"存档管理","index":5,"restored":"level"})",
                R"({"event":"save","object":"南区/存档点","index":5,"doors":true})",
                R"({"event":"hint","text":"已保存","object":"玩家画布"})",
            }))
      << next;
}

// The wires' death screen reloads the level at the save it saw.
TEST_F(WarehouseRoadTest, TheLiveWiresKillAndTheDeathScreenGoesBackToTheSave) {
  std::string trace = play("level1_死于电线.txt", 560);
  EXPECT_EQ(road(trace, kRoadEvents),
            (std::vector<std::string>{
                R"({"event":"scene","name":"level1","index":5})",
                R"({"event":"save","object":"南区/存档点","index":5,"doors":true})",
                R"({"event":"hint","text":"已保存","object":"玩家画布"})",
                R"({"event":"death","by":"contact","object":"死亡界面"})",
                R"({"event":"scene","name":"level1","index":5})",
                R"({"event":"restore","object":"存档管理","index":5,"restored":"level"})",
                R"({"event":"save","object":"南区/存档点","index":5,"doors":true})",
                R"({"event":"hint","text":"已保存","object":"玩家画布"})",
            }))
      << trace;
}

// Running from the rush outpaces it: past its greeting distance it stops
// hunting and strolls again.
TEST_F(WarehouseRoadTest, ThePlayerWhoRunsFromTheRushGetsAway) {
  std::string trace =
      play("level1_甩开切皮者.txt", 900, {"人群/切皮者:切皮者代码.是否启动", "人群/切皮者/红光"});
  EXPECT_NE(trace.find(R"("clip":"追逐","object":"人群/切皮者")"), std::string::npos) << trace;
  EXPECT_EQ(trace.find(R"("event":"quit")"), std::string::npos) << trace;
  EXPECT_NE(stateOf(trace, "人群/切皮者").find(R"("value":false)"), std::string::npos) << trace;
  // The glow lit by the rush stays on after it: this one is no worker.
  EXPECT_NE(stateOf(trace, "人群/切皮者/红光").find(R"("active":true)"), std::string::npos)
      << trace;
}

}  // namespace
}  // namespace qv::test
