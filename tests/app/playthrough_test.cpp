#include <gtest/gtest.h>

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
const std::string kScripts = QV_SOURCE_DIR "/tests/fixtures/playthrough/";
// The whole first road, the same script scripts/play shows where there is no display.
const std::string kFirstRoad = QV_SOURCE_DIR "/content/demo/first_road.txt";

struct Position {
  bool found = false;
  float x = 0, y = 0, z = 0;
};

// The road through the game's own content, played headless from scripts.
class PlaythroughTest : public ::testing::Test {
 protected:
  testfs::TempFolder dir{"playthrough"};

  // Runs that share `data` share the save file and the preferences.
  std::string play(const std::string& scene, const std::string& script, long long frames,
                   std::vector<std::string> watch = {}, const std::string& data = "data") {
    RunnerOptions o;
    o.contentDir = kContent;
    o.scene = scene;
    o.frames = frames;
    o.inputFile = script.front() == '/' ? script : kScripts + script;
    o.traceFile = (dir / ("trace" + std::to_string(runs_++) + ".jsonl")).string();
    o.watch = std::move(watch);
    o.dataDir = (dir / data).string();
    EXPECT_EQ(runHeadless(o, gameRegistry()), 0);
    std::ifstream in(o.traceFile);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // The trace's lines of the given events, in order, with frame and sound
  // noise left out so that the sequence reads like the road.
  static std::vector<std::string> road(const std::string& trace,
                                       const std::vector<std::string>& events) {
    return traceEvents(trace, events);
  }

  static Position watched(const std::string& trace, const std::string& path) {
    Position p;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
      if (line.find(R"("event":"state")") == std::string::npos ||
          line.find("\"path\":\"" + path + "\",") == std::string::npos)
        continue;
      std::size_t at = line.find("\"position\":[");
      if (at == std::string::npos)
        return p;
      p.found = true;
      std::istringstream xyz(line.substr(at + 12));
      char comma;
      xyz >> p.x >> comma >> p.y >> comma >> p.z;
    }
    return p;
  }

  int runs_ = 0;
};

TEST_F(PlaythroughTest, FromTheTitleThroughTheMazeToTheElevator) {
  std::string maze = play("", kFirstRoad, 2200);
  EXPECT_EQ(road(maze, {"scene", "save", "restore", "hint", "death"}),
            (std::vector<std::string>{
                R"({"event":"scene","name":"标题","index":0})",
                R"({"event":"scene","name":"加载","index":1})",
                R"({"event":"scene","name":"开场","index":2})",
                R"({"event":"scene","name":"主线1","index":3})",
                R"({"event":"save","object":"S房/存档点","index":3,"doors":true})",
                R"({"event":"hint","text":"已保存","object":"玩家画布"})",
                R"({"event":"hint","text":"已打开","object":"玩家画布"})",
                R"({"event":"save","object":"B房/存档点","index":3,"doors":true})",
                R"({"event":"hint","text":"已保存","object":"玩家画布"})",
                R"({"event":"death","by":"contact","object":"死亡界面"})",
                R"({"event":"scene","name":"主线1","index":3})",
                R"({"event":"restore","object":"存档管理","index":3,"restored":"level"})",
                // The restored player stands at the save point, which saves again.
                R"({"event":"save","object":"B房/存档点","index":3,"doors":true})",
                R"({"event":"hint","text":"已保存","object":"玩家画布"})",
                R"({"event":"scene","name":"level1","index":5})",
                // The warehouse takes the backpack saved in the maze.
                R"({"event":"restore","object":"存档管理","index":3,"restored":"backpack"})",
            }))
      << maze;
  // After the reload: the drink, the code, the ride, in that order.
  std::size_t reload = maze.find(R"("event":"restore")");
  std::size_t drink = maze.find(R"("clip":"喝水")", reload);
  std::size_t code = maze.find(R"("clip":"密码正确")", reload);
  std::size_t ride = maze.find(R"("clip":"电梯运行")", reload);
  ASSERT_NE(reload, std::string::npos);
  EXPECT_LT(drink, code);
  EXPECT_LT(code, ride);
  EXPECT_NE(ride, std::string::npos);
}

TEST_F(PlaythroughTest, TheReloadPutsThePlayerAtTheSaveWithTheKeyGoneAndTheDoorOpen) {
  const std::vector<std::string> watch = {"角色", "A房/钥匙", "钥匙门1/门轴座/门轴/门板",
                                          "死亡界面", "画布"};
  // Just before the first save: the key on its stand, the door shut.
  std::string before = play("主线1", "maze.txt", 150, watch, "before");
  Position key = watched(before, "A房/钥匙");
  Position shut = watched(before, "钥匙门1/门轴座/门轴/门板");
  ASSERT_TRUE(key.found) << before;
  EXPECT_NEAR(shut.x, 0.0f, 0.01f);
  EXPECT_NEAR(shut.z, 9.0f, 0.01f);

  // Drowned: the death screen is up and the display hidden.
  std::string dead = play("主线1", "maze.txt", 520, watch, "dead");
  EXPECT_NE(dead.find(R"("path":"死亡界面","found":true,"position":[0,0,0],"active":true)"),
            std::string::npos)
      << dead;
  EXPECT_NE(dead.find(R"("path":"画布","found":true,"position":[0,0,0],"active":false)"),
            std::string::npos);

  // Ten frames after the reload.
  std::string after = play("主线1", "maze.txt", 540, watch, "after");
  EXPECT_FALSE(watched(after, "A房/钥匙").found) << after;
  Position open = watched(after, "钥匙门1/门轴座/门轴/门板");
  EXPECT_LT(open.x, -1.0f) << after;  // swung into the room beyond
  EXPECT_GT(open.z, 9.5f);
  Position player = watched(after, "角色");
  EXPECT_NEAR(player.x, 0.0f, 0.05f);
  EXPECT_GT(player.z, 9.0f);  // where the second save point saw the player
  EXPECT_LT(player.z, 10.5f);
  EXPECT_NE(after.find(R"("path":"死亡界面","found":true,"position":[0,0,0],"active":false)"),
            std::string::npos);
}

// The title's settings panel stores the quality and quits through the run,
// so the choice is on the disk when the game next starts: the warehouse then
// shows the props kept for the highest quality. A fresh install hides them.
TEST_F(PlaythroughTest, AQualityChosenOnTheTitleBeforeQuittingShowsInTheNextRun) {
  const std::string hidden =
      R"("path":"高品质装饰","found":true,"position":[0,0,0],"active":false)";
  const std::string shown = R"("path":"高品质装饰","found":true,"position":[0,0,0],"active":true)";
  EXPECT_NE(play("level1", "idle.txt", 3, {"高品质装饰"}, "fresh").find(hidden), std::string::npos);

  std::string title = play("标题", "quality.txt", 100);
  EXPECT_NE(title.find(R"("event":"quit","frame":12)"), std::string::npos) << title;
  EXPECT_NE(play("level1", "idle.txt", 3, {"高品质装饰"}).find(shown), std::string::npos);
}

}  // namespace
}  // namespace qv::test
