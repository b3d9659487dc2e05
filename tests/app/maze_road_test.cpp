#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/game_registry.h"
#include "app/headless_runner.h"
#include "temp_folder.h"
#include "trace_events.h"

namespace qv::test {
namespace {

const std::string kContent = QV_SOURCE_DIR "/content";
const std::string kSegments = QV_SOURCE_DIR "/tests/fixtures/road/";

enum class End { Active, Inactive, Gone };

// What a segment must leave behind: its road events in order (frames and
// sounds left out) and the state of watched objects at its end.
struct Segment {
  std::string name;
  std::string file;
  std::string scene;
  long long frames;
  std::vector<std::string> events;
  std::vector<std::pair<std::string, End>> atEnd;
};

const std::string kMaze = R"({"event":"scene","name":"主线1","index":3})";
const std::string kFirstSave = R"({"event":"save","object":"S房/存档点","index":3,"doors":true})";
const std::string kSaved = R"({"event":"hint","text":"已保存","object":"玩家画布"})";
const std::string kHallSave =
    R"({"event":"save","object":"长廊存档/存档点","index":3,"doors":true})";
const std::string kOpened = R"({"event":"hint","text":"已打开","object":"玩家画布"})";

const std::vector<Segment>& segments() {
  static const std::vector<Segment> all = {
      {"Ladder",
       "主线1_梯子.txt",
       "主线1",
       1500,
       // No death on the way: the monster's back is turned when the player
       // takes the piece from its room.
       {kMaze, kFirstSave, kSaved, kHallSave, kSaved, kOpened,
        R"({"event":"scene","name":"梯子CG","index":4})"},
       {}},
      {"Elevator",
       "主线1_电梯.txt",
       "主线1",
       1800,
       {kMaze, kFirstSave, kSaved, kOpened,
        R"({"event":"save","object":"B房/存档点","index":3,"doors":true})", kSaved,
        R"({"event":"scene","name":"level1","index":5})"},
       {}},
      {"CaughtByTheMonster",
       "主线1_死于怪.txt",
       "主线1",
       1030,
       {kMaze, kFirstSave, kSaved, kHallSave, kSaved,
        R"({"event":"death","by":"death camera","object":"怪死亡界面"})", kMaze,
        R"({"event":"restore","object":"存档管理","index":3,"restored":"level"})",
        // The restored player stands at the hall's save point, which saves again.
        kHallSave, kSaved},
       // A fresh level: the deep part sleeps until the player walks in again.
       {{"怪死亡界面", End::Inactive}, {"深处", End::Inactive}, {"剧情/触发", End::Active}}},
      {"CaughtByTheAttacker",
       "主线1_死于袭击.txt",
       "主线1",
       900,
       {kMaze, kFirstSave, kSaved,
        R"({"event":"death","by":"random attacker","object":"袭击复活界面"})"},
       // Revived in place: the screen and the attacker gone, the level goes on.
       {{"袭击复活界面", End::Inactive},
        {"袭击者", End::Inactive},
        {"深处", End::Active},
        {"剧情/触发", End::Gone}}},
      {"Tutorial",
       "教学_通关.txt",
       "教学",
       1260,
       {R"({"event":"scene","name":"教学","index":10})", kOpened,
        R"({"event":"scene","name":"标题","index":0})"},
       {}},
  };
  return all;
}

class MazeRoadTest : public ::testing::TestWithParam<Segment> {
 protected:
  testfs::TempFolder dir{"maze_road"};

  std::string play(const Segment& s) {
    RunnerOptions o;
    o.contentDir = kContent;
    o.scene = s.scene;
    o.frames = s.frames;
    o.seed = 1;
    o.inputFile = kSegments + s.file;
    o.traceFile = (dir / "trace.jsonl").string();
    o.dataDir = (dir / "data").string();
    for (const auto& [path, end] : s.atEnd)
      o.watch.push_back(path);
    EXPECT_EQ(runHeadless(o, gameRegistry()), 0);
    std::ifstream in(o.traceFile);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  static std::vector<std::string> road(const std::string& trace) {
    return traceEvents(trace, {"scene", "save", "restore", "hint", "death", "quit"});
  }
};

// What the next scene does after the exit is that scene's business.
std::vector<std::string> untilExit(std::vector<std::string> events,
                                   const std::vector<std::string>& expected) {
  std::size_t n = expected.size();
  if (events.size() > n && events[n - 1] == expected.back())
    events.resize(n);
  return events;
}

TEST_P(MazeRoadTest, PlaysToItsEnd) {
  const Segment& s = GetParam();
  std::string trace = play(s);
  EXPECT_EQ(untilExit(road(trace), s.events), s.events) << trace;
  for (const auto& [path, end] : s.atEnd) {
    std::string found = "\"path\":\"" + path + "\",\"found\":";
    std::size_t at = trace.find(found);
    ASSERT_NE(at, std::string::npos) << path << " not watched\n" << trace;
    std::string state = trace.substr(at + found.size(), trace.find('\n', at) - at - found.size());
    if (end == End::Gone) {
      EXPECT_EQ(state.rfind("false", 0), 0u) << path << ": " << state;
      continue;
    }
    bool active = end == End::Active;
    EXPECT_NE(state.find(active ? "\"active\":true" : "\"active\":false"), std::string::npos)
        << path << ": " << state;
  }
}

INSTANTIATE_TEST_SUITE_P(Segments, MazeRoadTest, ::testing::ValuesIn(segments()),
                         [](const ::testing::TestParamInfo<Segment>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace qv::test
