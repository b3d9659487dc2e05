#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_registry.h"
#include "app/headless_runner.h"
#include "temp_folder.h"

// The whole game played headless with the real content: each road chains
// segment files of tests/fixtures/road/, one per scene it passes through,
// each starting with `scene NAME` so it plays from its scene's first frame
// whatever the loads before it took. A road whose segments are not all
// written yet is skipped, naming the file it waits for.

namespace qv::test {
namespace {

const std::string kContent = QV_SOURCE_DIR "/content";
const std::filesystem::path kSegments = QV_SOURCE_DIR "/tests/fixtures/road";

// A file of tests/fixtures/road/ (`name` without .txt), or, with `from`
// set, an absolute script elsewhere played from that scene's arrival.
struct Segment {
  std::string name;
  const char* from = nullptr;
};

struct Road {
  const char* name;
  std::vector<Segment> segments;
  // The scenes reached, in order; a reload of the scene the player is in
  // counts once.
  std::vector<std::string> scenes;
  // Ends with the title's quit: nothing was left waiting.
  bool quits = true;
  // Passes a save point (a new game does, the tutorial has none).
  bool saves = true;
  long long frames = 60000;
  // The scene the run starts in; empty: the title.
  const char* start = "";
  // A save file of tests/fixtures/road/ the run starts from (`--save`), for
  // a segment played alone from where the road before it left the player.
  const char* save = "";
  // How a death segment ends: the death's `by`, then a reload into the
  // same scene; empty for roads without a planned death.
  const char* death = "";
};

void PrintTo(const Road& road, std::ostream* out) {
  *out << road.name;
}

// A trace line's string or number field, or empty.
std::string field(const std::string& line, const std::string& name) {
  std::string key = "\"" + name + "\":";
  std::size_t at = line.find(key);
  if (at == std::string::npos)
    return {};
  at += key.size();
  if (line[at] == '"')
    return line.substr(at + 1, line.find('"', at + 1) - at - 1);
  return line.substr(at, line.find_first_of(",}", at) - at);
}

struct Event {
  std::string event;
  std::string line;
};

std::vector<Event> events(const std::string& trace) {
  std::vector<Event> out;
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    std::string e = field(line, "event");
    if (e == "scene" || e == "save" || e == "restore" || e == "death" || e == "quit")
      out.push_back({e, line});
  }
  return out;
}

class RoadTest : public ::testing::TestWithParam<Road> {
 protected:
  testfs::TempFolder dir{"road"};

  // The road's script, or empty with `missing` naming the files that are
  // not written yet.
  std::string script(const Road& road, std::string& missing) {
    std::string out;
    auto need = [&missing](const std::filesystem::path& file) {
      if (std::filesystem::exists(file))
        return true;
      std::string name = std::filesystem::relative(file, QV_SOURCE_DIR).string();
      if (missing.find(name) == std::string::npos)
        missing += " " + name;
      return false;
    };
    for (const Segment& s : road.segments) {
      std::filesystem::path file =
          s.from ? kSegments / s.name : kSegments / (std::string(s.name) + ".txt");
      if (!need(file))
        continue;
      std::ifstream in(file);
      std::ostringstream text;
      text << in.rdbuf();
      out += played(s, text.str()) + "\n";
    }
    if (road.save[0] != '\0')
      need(kSegments / road.save);
    return missing.empty() ? out : std::string();
  }

  // The segment's lines as the road plays them. A segment named
  // SCENE_VARIANT opens with `scene SCENE`; one written in absolute frames
  // (as played with --scene SCENE) is read as if it did.
  static std::string played(const Segment& s, const std::string& text) {
    if (s.from)
      return std::string("scene ") + s.from + "\n" + text;
    std::string scene = s.name.substr(0, s.name.find('_'));
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      std::istringstream words(line);
      std::string first, opens;
      words >> first >> opens;
      if (first.empty() || first[0] == '#')
        continue;
      if (first != "scene")
        break;
      EXPECT_EQ(opens, scene) << s.name << " opens in another scene";
      return text;
    }
    return "scene " + scene + "\n" + text;
  }

  std::string play(const Road& road, const std::string& text) {
    RunnerOptions o;
    o.contentDir = kContent;
    o.scene = road.start;
    o.frames = road.frames;
    o.inputFile = (dir / "road.txt").string();
    std::ofstream(o.inputFile) << text;
    o.traceFile = (dir / "trace.jsonl").string();
    o.dataDir = (dir / "data").string();
    if (road.save[0] != '\0')
      o.saveFile = (kSegments / road.save).string();
    EXPECT_EQ(runHeadless(o, gameRegistry()), 0);
    std::ifstream in(o.traceFile);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_P(RoadTest, PlaysThrough) {
  const Road& road = GetParam();
  std::string missing;
  std::string text = script(road, missing);
  if (!missing.empty())
    GTEST_SKIP() << "not written yet:" << missing;
  std::string trace = play(road, text);
  std::vector<Event> all = events(trace);

  std::vector<std::string> scenes;
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i].event != "scene")
      continue;
    std::string name = field(all[i].line, "name");
    if (scenes.empty() || scenes.back() != name)
      scenes.push_back(name);
  }
  EXPECT_EQ(scenes, road.scenes) << trace;

  int saves = 0;
  for (const Event& e : all) {
    if (e.event == "save") {
      ++saves;
      EXPECT_EQ(e.line.find("failed"), std::string::npos) << e.line;
    }
  }
  if (road.saves) {
    EXPECT_GT(saves, 0) << "no save point saw the player\n" << trace;
  }

  // Every death is answered by the reload: the next scene to arrive restores
  // the save before anything else arrives. The random attacker's victim
  // stands up where they fell instead.
  int deaths = 0;
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i].event != "death")
      continue;
    ++deaths;
    if (field(all[i].line, "by") == "random attacker")
      continue;
    std::size_t next = i + 1;
    while (next < all.size() && all[next].event != "scene")
      ++next;
    ASSERT_LT(next, all.size()) << "no reload after " << all[i].line;
    std::size_t restore = next + 1;
    while (restore < all.size() && all[restore].event != "restore" && all[restore].event != "scene")
      ++restore;
    ASSERT_LT(restore, all.size()) << "no restore after " << all[next].line;
    EXPECT_EQ(all[restore].event, "restore") << all[next].line;
  }
  if (road.death[0] != '\0') {
    EXPECT_NE(trace.find(std::string(R"("event":"death",)")), std::string::npos) << trace;
    EXPECT_NE(trace.find(std::string(R"("by":")") + road.death + "\""), std::string::npos) << trace;
    EXPECT_GT(deaths, 0);
  }

  if (road.quits) {
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.back().event, "quit") << all.back().line;
    EXPECT_EQ(scenes.back(), "标题");
  }
}

// The cut-scenes (加载, 梯子CG, 电视过度场景) pass by themselves; the
// others are left by what their segments do. A death segment passes a save
// point before it dies, so that the reload has a save to restore.
const Road kRoads[] = {
    // Today's content: the title to the maze's elevator, with a drowning and
    // the reload on the way.
    {.name = "ToTheElevator",
     .segments = {{"标题_新游戏"}, {.name = "../playthrough/maze.txt", .from = "主线1"}},
     .scenes = {"标题", "加载", "开场", "主线1", "level1"},
     .quits = false,
     .frames = 2400,
     .death = "contact"},
    // Both ways out of the maze, and both out of the warehouse: the elevator
    // and the TV, the ladder and the arcade's coin for the freight lift.
    {.name = "ThroughTheElevatorExit",
     .segments = {{"标题_新游戏"},
                  {"主线1_电梯"},
                  {"level1_电视"},
                  {"电视过度场景_交接"},
                  {"电视关卡_通关"},
                  {"结局_回标题"},
                  {"标题_退出"}},
     .scenes = {"标题", "加载", "开场", "主线1", "level1", "电视过度场景", "电视关卡", "结局",
                "标题"}},
    {.name = "ThroughTheLadderExit",
     .segments = {{"标题_新游戏"},
                  {"主线1_梯子"},
                  {"level1_游戏机"},
                  {"小游戏2_赢"},
                  {"level1_电梯"},
                  {"电视过度场景_交接"},
                  {"电视关卡_看屏幕"},
                  {"结局_回标题"},
                  {"标题_退出"}},
     .scenes = {"标题", "加载", "开场", "主线1", "梯子CG", "level1", "小游戏2", "level1",
                "电视过度场景", "电视关卡", "结局", "标题"}},
    {.name = "TheTutorial",
     .segments = {{"标题_教学"}, {"教学_通关"}, {"标题_退出"}},
     .scenes = {"标题", "教学", "标题"},
     .saves = false,
     .frames = 20000},
    // A death to each hostile, then the reload into the same scene.
    {.name = "DeathToTheMonster",
     .segments = {{"主线1_死于怪"}},
     .scenes = {"主线1"},
     .quits = false,
     .frames = 6000,
     .start = "主线1",
     .death = "death camera"},
    {.name = "DeathToTheRandomAttacker",
     .segments = {{"主线1_死于袭击"}},
     .scenes = {"主线1"},
     .quits = false,
     .frames = 6000,
     .start = "主线1",
     .death = "random attacker"},
    {.name = "DeathToTheTvWatcher",
     .segments = {{"电视关卡_死于巡逻"}},
     .scenes = {"电视关卡"},
     .quits = false,
     .frames = 6000,
     .start = "电视关卡",
     .death = "tv watcher"},
    {.name = "DeathToTheLiveWires",
     .segments = {{"level1_死于电线"}},
     .scenes = {"level1"},
     .quits = false,
     .frames = 6000,
     .start = "level1",
     .death = "contact"},
};

INSTANTIATE_TEST_SUITE_P(Roads, RoadTest, ::testing::ValuesIn(kRoads),
                         [](const ::testing::TestParamInfo<Road>& info) {
                           return std::string(info.param.name);
                         });

// The skin-stealer's touch ends the game outright: no death screen, no reload.
TEST(RoadSkinStealer, ItsTouchQuitsTheGame) {
  std::filesystem::path file = kSegments / "level1_死于切皮者.txt";
  if (!std::filesystem::exists(file))
    GTEST_SKIP() << "the segment tests/fixtures/road/level1_死于切皮者.txt is not written yet";
  const testfs::TempFolder dir{"road_skin"};
  RunnerOptions o;
  o.contentDir = kContent;
  o.scene = "level1";
  o.frames = 6000;
  o.inputFile = file.string();
  o.traceFile = (dir / "trace.jsonl").string();
  o.dataDir = (dir / "data").string();
  ASSERT_EQ(runHeadless(o, gameRegistry()), 0);
  std::ifstream in(o.traceFile);
  std::ostringstream trace;
  trace << in.rdbuf();
  EXPECT_NE(trace.str().find(R"("event":"quit")"), std::string::npos) << trace.str();
  EXPECT_EQ(trace.str().find(R"("event":"death")"), std::string::npos) << trace.str();
}

}  // namespace
}  // namespace qv::test
