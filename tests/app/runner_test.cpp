/*
 * Plays small fixture scenes headless and checks their traces and exit codes, then tests the input
 * script parser on its own. Small probe components turn what happens in a scene into trace events.
 * RunnerTest::play writes a script to a temporary folder, runs it through runHeadless and returns
 * the trace text, which the tests search for exact JSON fragments. The scene segment test first
 * reduces that text to a short list of arrivals and hints, so a whole run compares as one vector.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/headless_runner.h"
#include "app/input_script.h"
#include "platform/core/run.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/register_types.h"
#include "temp_folder.h"

namespace qv::test {
namespace {

// Walks at random and reports its steps: a run's trace depends on the seed.
class Wanderer : public Component {
  QV_TYPE(Wanderer)
 public:
  float step = 0.1f;
  void update() override {
    Random& r = run().random();
    // Elements of a braced list are evaluated left to right, so x takes its random number before
    // z. As plain function arguments their order could differ between compilers, and with it the
    // walk for a given seed.
    transform().translate({r.range(-step, step), 0, r.range(-step, step)});
    if (run().time().frameCount % 20 == 0)
      run().trace().emit("sound", {{"clip", "step" + std::to_string(r.range(0, 4))},
                                   {"object", gameObject().path()}});
  }
};
QV_DEFINE_TYPE(Wanderer, "Wanderer", Component)
void Wanderer::reflect(TypeBuilder<Wanderer>& t) {
  t.field("step", &Wanderer::step);
}

class Announcer : public Component {
  QV_TYPE(Announcer)
 public:
  std::string text;
  void 喊() {
    run().trace().emit("hint", {{"text", text}});
    run().log().debug("喊了");
  }
  void 退出() { run().quit(); }
};
QV_DEFINE_TYPE(Announcer, "Announcer", Component)
void Announcer::reflect(TypeBuilder<Announcer>& t) {
  // Script lines use these names: "call 按钮 Announcer 喊" gives an object, a component type and an
  // action registered here.
  t.field("text", &Announcer::text).action("喊", &Announcer::喊).action("退出", &Announcer::退出);
}

// Goes to the scene `to` after `after` frames (0: only when told to), so a
// test can move the frame a scene arrives in.
class Leaver : public Component {
  QV_TYPE(Leaver)
 public:
  std::string to;
  int after = 0;
  void update() override {
    // No frames are counted while after is 0. The test is for equality, so the scene is asked for
    // once; a script may raise after before then, but lowering it to a count already passed would
    // mean it never fires.
    if (after > 0 && ++frames_ == after)
      离开();
  }
  void 离开() { run().system<SceneManager>()->loadScene(to); }

 private:
  int frames_ = 0;
};
QV_DEFINE_TYPE(Leaver, "Leaver", Component)
void Leaver::reflect(TypeBuilder<Leaver>& t) {
  t.field("to", &Leaver::to).field("after", &Leaver::after).action("离开", &Leaver::离开);
}

const Registry& runnerRegistry() {
  static const Registry r = [] {
    Registry reg;
    reg.add<Wanderer>();
    reg.add<Announcer>();
    reg.add<Leaver>();
    return reg;
  }();
  return r;
}

// The runner's registry with the UI, for commands that go through buttons.
const Registry& uiRunnerRegistry() {
  static const Registry r = [] {
    Registry reg;
    registerUiTypes(reg);
    reg.add<Announcer>();
    return reg;
  }();
  return r;
}

class RunnerTest : public ::testing::Test {
 protected:
  testfs::TempFolder dir{"runner"};

  std::string write(const std::string& name, const std::string& text) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the runner opens the file.
    std::ofstream(dir / name) << text;
    return (dir / name).string();
  }
  static std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // A headless run of the runner fixture; returns its trace.
  std::string play(std::uint64_t seed, const std::string& input, long long frames = 120,
                   int* exitCode = nullptr, const char* fixture = "runner",
                   const Registry& registry = runnerRegistry()) {
    RunnerOptions o;
    o.headless = true;
    o.contentDir = std::string(QV_SOURCE_DIR "/tests/fixtures/scenes/") + fixture;
    o.seed = seed;
    o.frames = frames;
    o.inputFile = write("input.txt", input);
    // Each run in a test gets its own trace file (trace0.jsonl, trace1.jsonl), while input.txt is
    // overwritten and the data folder is shared.
    o.traceFile = (dir / ("trace" + std::to_string(runs_++) + ".jsonl")).string();
    // One path that the runner fixture has and one that it lacks, so the state events show both
    // outcomes.
    o.watch = {"游荡者", "不存在"};
    o.dataDir = (dir / "data").string();
    int code = runHeadless(o, registry);
    if (exitCode)
      *exitCode = code;
    return read(o.traceFile);
  }
  int runs_ = 0;
};

const char* kScript =
    "# the button is called twice\n"
    "at 10 call 按钮 Announcer 喊\n"
    "at 30 joystick 0.5 1\n"
    "at 40 call 按钮 Announcer 喊\n";

TEST_F(RunnerTest, SameSeedAndInputGiveTheSameTraceByteForByte) {
  std::string first = play(5, kScript);
  std::string second = play(5, kScript);
  EXPECT_EQ(first, second);
  // Two empty traces would also be equal, so this makes sure the random component really ran.
  EXPECT_NE(first.find(R"("event":"sound")"), std::string::npos) << first;
  EXPECT_NE(play(6, kScript), first);
}

TEST_F(RunnerTest, CallCommandsReachRegisteredActionsInTheirFrame) {
  std::string trace = play(1, kScript);
  EXPECT_NE(trace.find(R"({"event":"scene","frame":0,"t":0.0000,"name":"走廊","index":0})"),
            std::string::npos)
      << trace;
  // Time is the frame over 60: 10 / 60 = 0.1667 here, and 120 / 60 = 2.0000 for the state event
  // below.
  EXPECT_NE(trace.find(R"({"event":"hint","frame":10,"t":0.1667,"text":"已打开"})"),
            std::string::npos);
  EXPECT_NE(trace.find(R"({"event":"log","frame":10,"t":0.1667,"text":"喊了"})"),
            std::string::npos);
  EXPECT_NE(trace.find(R"("event":"hint","frame":40)"), std::string::npos);
  EXPECT_NE(trace.find(R"({"event":"state","frame":120,"t":2.0000,"path":"游荡者","found":true,)"),
            std::string::npos);
  EXPECT_NE(trace.find(R"("path":"不存在","found":false})"), std::string::npos);
}

TEST_F(RunnerTest, PressClicksTheButtonAndRunsItsActionsInOrder) {
  int code = -1;
  std::string trace = play(1, "at 12 press 画布/按钮\n", 60, &code, "press", uiRunnerRegistry());
  EXPECT_EQ(code, 0);
  std::size_t hint = trace.find(R"("event":"hint","frame":12,"t":0.2000,"text":"按下")");
  std::size_t quit = trace.find(R"("event":"quit","frame":12)");
  // Both must be found before they are compared: npos is the largest size_t, so a missing quit
  // would satisfy the EXPECT_LT.
  ASSERT_NE(hint, std::string::npos) << trace;
  ASSERT_NE(quit, std::string::npos) << trace;
  EXPECT_LT(hint, quit);
}

TEST_F(RunnerTest, QuitEndsTheRunAndBadCallsAreLoggedNotFatal) {
  int code = -1;
  // The first two calls name an unknown action and an unknown object; the run has to get past them
  // to reach the quit at frame 5, long before the limit of 1000.
  std::string trace = play(1,
                           "at 2 call 按钮 Announcer 没有这个\n"
                           "at 3 call 没有 Announcer 喊\n"
                           "at 5 call 按钮 Announcer 退出\n",
                           1000, &code);
  EXPECT_EQ(code, 0);
  EXPECT_NE(trace.find(R"({"event":"quit","frame":5,)"), std::string::npos) << trace;
  EXPECT_NE(trace.find(R"("event":"state","frame":5,)"), std::string::npos);
}

TEST_F(RunnerTest, ATraceThatCannotBeWrittenFailsTheRun) {
  // On Linux this device can be opened, but writes to it fail for lack of space, so the error
  // shows only when data is written or flushed.
  if (!std::filesystem::exists("/dev/full"))
    GTEST_SKIP() << "no /dev/full here";
  RunnerOptions o;
  o.headless = true;
  o.contentDir = QV_SOURCE_DIR "/tests/fixtures/scenes/runner";
  o.frames = 30;
  o.inputFile = write("input.txt", kScript);
  o.traceFile = "/dev/full";
  o.dataDir = (dir / "data").string();
  EXPECT_EQ(runHeadless(o, runnerRegistry()), 2);
}

// The hints of a trace as "TEXT@FRAME", and each scene's arrival as "NAME@FRAME".
std::vector<std::string> arrivalsAndHints(const std::string& trace) {
  std::vector<std::string> out;
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    bool scene = line.rfind(R"({"event":"scene")", 0) == 0;
    if (!scene && line.rfind(R"({"event":"hint")", 0) != 0)
      continue;
    // The key with its quotes and colon is 8 characters long, and so are both keys below with
    // their opening quote, hence the same offset. A hint at frame 10 with the text 已打开 becomes
    // 已打开@10.
    std::size_t frame = line.find("\"frame\":") + 8;
    std::size_t text = line.find(scene ? "\"name\":\"" : "\"text\":\"") + 8;
    out.push_back(line.substr(text, line.find('"', text) - text) + "@" +
                  line.substr(frame, line.find(',', frame) - frame));
  }
  return out;
}

// `scene NAME` makes the frames below it count from NAME's arrival: the
// hall leaves for the corridor after `after` frames, the corridor's exit
// goes back to the hall.
TEST_F(RunnerTest, SceneLinesCountFramesFromTheScenesArrival) {
  struct Case {
    const char* what;
    std::string script;
    std::vector<std::string> road;
  };
  // With the corridor arriving at 30, its hint falls at 30 + 5 = 35 and its exit at 30 + 10 = 40.
  // The hall's hint follows at 40 + 3 = 43, and its timer leaves again at 40 + 30 = 70.
  const std::string there =
      "scene 走廊\n"
      "at 5 call 按钮 Announcer 喊\n"
      "at 10 call 出口 Leaver 离开\n"
      "scene 门厅\n"
      "at 3 call 按钮 Announcer 喊\n";
  // Setting after to 45 moves the later marks by 15, and the last is 55 + 30 = 85: the hall that
  // is loaded again has its timer back at 30.
  const Case cases[] = {
      {"the first scene arrives at frame 0, so its frames read as absolute ones",
       "scene 门厅\nat 7 call 按钮 Announcer 喊\n",
       {"门厅@0", "门厅@7", "走廊@30"}},
      {"a chain of segments",
       there,
       {"门厅@0", "走廊@30", "走廊@35", "门厅@40", "门厅@43", "走廊@70"}},
      {"a later arrival moves every command after it",
       "at 1 set 计时 Leaver after 45\n" + there,
       {"门厅@0", "走廊@45", "走廊@50", "门厅@55", "门厅@58", "走廊@85"}},
      {"a scene line takes the scene's second arrival when the first is claimed",
       "scene 门厅\nat 1 call 按钮 Announcer 喊\n" + there,
       {"门厅@0", "门厅@1", "走廊@30", "走廊@35", "门厅@40", "门厅@43", "走廊@70"}},
      {"a segment ends where the next one's scene arrives, what it still had dropped",
       "scene 门厅\nat 50 call 按钮 Announcer 喊\nscene 走廊\nat 1 call 按钮 Announcer 喊\n",
       {"门厅@0", "走廊@30", "走廊@31"}},
      {"absolute lines above the first scene line play in the first scene",
       "at 2 call 按钮 Announcer 喊\nscene 门厅\nat 4 call 按钮 Announcer 喊\n",
       {"门厅@0", "门厅@2", "门厅@4", "走廊@30"}},
      {"the script waits at a scene that never comes",
       "at 1 set 计时 Leaver after 0\nscene 走廊\nat 1 call 按钮 Announcer 喊\n",
       {"门厅@0"}},
  };
  for (const Case& c : cases) {
    int code = -1;
    std::string trace = play(1, c.script, 110, &code, "segments");
    EXPECT_EQ(code, 0) << c.what;
    EXPECT_EQ(arrivalsAndHints(trace), c.road) << c.what << "\n" << trace;
  }
}

TEST_F(RunnerTest, AScriptWaitingForASceneOutsideTheBuildListIsRefused) {
  int code = -1;
  // Waiting for a scene does not fail a run by itself, as the last case above ends with 0; the 2
  // comes from the name that is not in the build list.
  play(1, "scene 走廊\nscene 地下室\n", 10, &code, "segments");
  EXPECT_EQ(code, 2);
}

TEST(InputScriptTest, ParsesCommandsInFrameOrderAndNamesBadLines) {
  std::vector<InputCommand> commands;
  std::vector<std::string> errors;
  ASSERT_TRUE(
      parseInputScript("at 9 press 画布/按钮\n"
                       "  # comment\n"
                       "at 3 touch 1 move 100 200.5\n"
                       "at 3 pointer \"画布/跑 步\" down\n"
                       "at 4 joystick 2 -0.5\n",
                       "in.txt", commands, errors));
  // Five lines, one of them a comment, give four commands. They are sorted by frame, and the two
  // at frame 3 keep their script order, touch before pointer.
  ASSERT_EQ(commands.size(), 4u);
  EXPECT_EQ(commands[0].kind, InputCommand::Kind::Touch);
  EXPECT_EQ(commands[0].phase, TouchAction::Move);
  EXPECT_FLOAT_EQ(commands[0].y, 200.5f);
  EXPECT_EQ(commands[1].path, "画布/跑 步");
  EXPECT_TRUE(commands[1].down);
  EXPECT_FLOAT_EQ(commands[2].x, 1.0f);  // axes are clamped to [-1, 1]
  EXPECT_EQ(commands[3].path, "画布/按钮");

  // Each segment in frame order; the scene lines stay between them.
  ASSERT_TRUE(
      parseInputScript("at 9 press a\nat 2 press b\nscene \"地 下\"\nat 1 press c\n"
                       "at 0 press d\nscene 门厅\n",
                       "in.txt", commands, errors));
  std::vector<std::string> order;
  for (const InputCommand& c : commands)
    order.push_back(c.path);
  // Sorting stays within a segment: d at 0 goes before c at 1, but neither moves above its scene
  // line. Nothing is left of the first call's commands, so a parse replaces what the vector held.
  EXPECT_EQ(order, (std::vector<std::string>{"b", "a", "地 下", "d", "c", "门厅"}));
  EXPECT_EQ(commands[2].kind, InputCommand::Kind::Scene);

  const char* bad[] = {
      "press 画布",
      "at x press 画布",
      "at 1 jump",
      "at 1 joystick 1",
      "at 1 touch 1 tap 0 0",
      "at 1 pointer a sideways",
      "at 1 call a b",
      "at 1 press \"a b",
      "at 1 set a b c",
      "at 1 active a maybe",
      "scene",
      "scene a b",
      "at 9223372036854775807 press a",
      "at 9223372036854775808 press a",
      "at -1 press a",
  };
  for (const char* line : bad) {
    errors.clear();
    // The comment line in front puts the bad line second, so the 2 expected below also proves that
    // comment lines are counted.
    EXPECT_FALSE(parseInputScript(std::string("# first\n") + line, "in.txt", commands, errors))
        << line;
    ASSERT_EQ(errors.size(), 1u) << line;
    EXPECT_EQ(errors[0].rfind("in.txt:2: ", 0), 0u) << errors[0];
  }
  // After a scene line the frame counts from its arrival and would overflow.
  errors.clear();
  EXPECT_FALSE(
      parseInputScript("scene 门厅\nat 9223372036854775807 press a\n", "in.txt", commands, errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0],
            "in.txt:2: frame 9223372036854775807 is out of range (at most 1099511627776)");
}

}  // namespace
}  // namespace qv::test
