/*
 * Plays a small fixture scene headless for ten frames and compares the trace, the exit code and
 * stderr with what watches, script lines and seeded stores should give. Gauge offers fields to
 * read and change, and StoreReader reports through a trace event what it found in the stores.
 * WatchTest keeps one set of options and one data folder for a whole test, so a later play()
 * starts from the options and stored data the earlier ones left. The last test calls the option
 * parsers directly, without a run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/headless_runner.h"
#include "app/watch.h"
#include "platform/core/run.h"
#include "platform/storage/preferences.h"
#include "platform/storage/save_format.h"
#include "platform/storage/save_store.h"
#include "temp_folder.h"

namespace qv::test {
namespace {

// One field of each kind a watch and a `set` must handle.
class Gauge : public Component {
  QV_TYPE(Gauge)
 public:
  // The watch cases expect 3 here before any script line has run, so that number comes from the
  // fixture scene and not from this default.
  int 次数 = 0;
  float 比例 = 0;
  bool 开 = false;
  std::string 名字;
  Vec3 方向;
  std::vector<int> 列表;
  std::vector<bool> 标记;
  Ref<GameObject> 目标;
  // Expected to print as null: this is the case of a reference that points at nothing.
  Ref<Transform> 空;
  LayerMask 层;

  // Puts the name into the trace at the moment of starting, which shows both the frame a Gauge
  // starts in and whether a `set` reached the field before that.
  void start() override { run().trace().emit("hint", {{"text", "start " + 名字}}); }
  void 加一() { ++次数; }
};
QV_DEFINE_TYPE(Gauge, "Gauge", Component)
void Gauge::reflect(TypeBuilder<Gauge>& t) {
  // These strings are what the watch expressions and script lines spell, so a renamed field must
  // be renamed in the tests' strings too.
  t.field("次数", &Gauge::次数)
      .field("比例", &Gauge::比例)
      .field("开", &Gauge::开)
      .field("名字", &Gauge::名字)
      .field("方向", &Gauge::方向)
      .field("列表", &Gauge::列表)
      .field("标记", &Gauge::标记)
      .field("目标", &Gauge::目标)
      .field("空", &Gauge::空)
      .field("层", &Gauge::层)
      .action("加一", &Gauge::加一);
}

// Reports on its first frame what the stores hold for it.
class StoreReader : public Component {
  QV_TYPE(StoreReader)
 public:
  void start() override {
    Preferences& p = *run().system<Preferences>();
    // An optional: a store without this number gives no value, which the text below turns into -1.
    std::optional<int> index = run().system<SaveStore>()->loadInt("场景编号保存");
    // Each fallback differs from every value the tests seed, so a value that never arrived shows
    // in the text instead of passing for the expected one.
    run().trace().emit("hint", {{"text", "灵敏度=" + std::to_string(p.getFloat("灵敏度", -1)) +
                                             " 小游戏=" + p.getString("小游戏", "没玩") +
                                             " 关卡=" + std::to_string(p.getInt("关卡", -1)) +
                                             " 存档=" + std::to_string(index.value_or(-1))}});
  }
};
QV_DEFINE_TYPE(StoreReader, "StoreReader", Component)
void StoreReader::reflect(TypeBuilder<StoreReader>&) {}

// Built once, at the first call, and kept until the process ends, so the returned reference stays
// good for all the tests.
const Registry& watchRegistry() {
  static const Registry r = [] {
    Registry reg;
    reg.add<Gauge>();
    reg.add<StoreReader>();
    return reg;
  }();
  return r;
}

class WatchTest : public ::testing::Test {
 protected:
  testfs::TempFolder dir{"watch"};

  // Every play() of a test uses this data folder, which is how one run can find what an earlier
  // one stored. Tests change only the options they are about.
  void SetUp() override {
    options.headless = true;
    options.contentDir = QV_SOURCE_DIR "/tests/fixtures/scenes/watch";
    options.frames = 10;
    options.dataDir = (dir / "data").string();
  }

  // Binary mode keeps an encoded save byte for byte. The stream is a temporary that closes at the
  // end of its statement, so the file is complete before its path is handed out.
  std::string write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name, std::ios::binary) << text;
    return (dir / name).string();
  }
  // Without a script the run gets no input file at all. Every call names the same trace file, so a
  // test that compares runs must keep the returned text. A run that should be refused passes its
  // exit code as expectedCode.
  std::string play(const std::string& script = "", int expectedCode = 0) {
    options.inputFile = script.empty() ? "" : write("input.txt", script);
    options.traceFile = (dir / "trace.jsonl").string();
    EXPECT_EQ(runHeadless(options, watchRegistry()), expectedCode);
    std::ifstream in(options.traceFile);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  RunnerOptions options;
};

TEST_F(WatchTest, ExpressionsPrintTheirValuesInShortestExactForm) {
  struct Case {
    const char* watch;
    const char* printed;
  };
  const Case cases[] = {
      {"架子", R"("path":"架子","found":true,"position":[1,2,3],"active":true,"activeSelf":true,)"
               R"("tag":"Untagged","localPosition":[1,2,3],"eulerAngles":[0,90,0],)"
               R"("localEulerAngles":[0,90,0],"rotation":[0,0.7071068,0,0.7071068],)"
               R"("localRotation":[0,0.7071068,0,0.7071068],"localScale":[1,1,1]})"},
      // A child: local and world placements differ.
      {"架子/盒子", R"("path":"架子/盒子","found":true,"position":[2,2,3],)"},
      {"架子/盒子", R"("tag":"道具","localPosition":[0,0,1],"eulerAngles":[0,90,90],)"
                    R"("localEulerAngles":[0,0,90],)"},
      {"架子/盒子", R"("localScale":[2,2,2]})"},
      {"灯", R"("path":"灯","found":true,"position":[0,0,0],"active":false,"activeSelf":false,)"},
      {"仪表:Gauge.次数", R"("component":"Gauge","field":"次数","found":true,"value":3})"},
      {"仪表:Gauge.比例", R"("value":0.1})"},
      {"仪表:Gauge.开", R"("field":"开","found":true,"value":true})"},
      {"仪表:Gauge.名字", R"("value":"旧名"})"},
      {"仪表:Gauge.方向", R"("value":[0.5,-1,1e-07]})"},
      {"仪表:Gauge.列表", R"("value":[1,2,3]})"},
      {"仪表:Gauge.列表[1]", R"("field":"列表","index":1,"found":true,"value":2})"},
      {"仪表:Gauge.标记", R"("value":[true,false]})"},
      {"仪表:Gauge.目标", R"("value":"架子/盒子"})"},
      {"仪表:Gauge.空", R"("field":"空","found":true,"value":null})"},
      {"仪表:Gauge.层", R"("value":["Default","UI"]})"},
      {"仪表:Gauge.enabled", R"("field":"enabled","found":true,"value":true})"},
      {"灯:Gauge.enabled",
       R"("path":"灯","component":"Gauge","field":"enabled","found":true,"value":false})"},
      {"仪表:Gauge.列表[3]", R"("found":false,"why":"列表 has 3 elements"})"},
      {"仪表:Gauge.次数[0]", R"("found":false,"why":"次数 is not a list"})"},
      {"架子:Gauge.次数", R"("path":"架子","component":"Gauge","field":"次数","found":false,)"},
      {"没有/这个", R"("path":"没有/这个","found":false})"},
  };
  // One run samples all the cases together. 架子/盒子 is added three times because its long line is
  // checked in three pieces.
  for (const Case& c : cases)
    options.watch.push_back(c.watch);
  // Only frame 0 is sampled, before the run can change a value; with atEnd off, frame 10 must
  // write no state.
  options.watchAt.frames = {0};
  options.watchAt.atEnd = false;
  std::string trace = play();
  // The fragment may match anywhere in the trace, so a case whose value another watch could print
  // as well also spells out its field or path.
  for (const Case& c : cases)
    EXPECT_NE(trace.find(c.printed), std::string::npos) << c.watch << "\n" << trace;
  EXPECT_EQ(trace.find(R"("event":"state","frame":10)"), std::string::npos)
      << "sampled only at the frames asked for";
}

// Watches print into the trace; a run without one says where they would go.
TEST_F(WatchTest, WatchingWithoutATraceWarnsWhereTheStatesGo) {
  options.watch = {"架子"};
  // Without a trace the warning must be the very first text on stderr, position 0; with one it
  // must be absent, npos.
  for (bool traced : {false, true}) {
    options.traceFile = traced ? (dir / "trace.jsonl").string() : "";
    testing::internal::CaptureStderr();
    EXPECT_EQ(runHeadless(options, watchRegistry()), 0);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("warning: --watch writes its state events into the trace, and this run has "
                       "none; add --trace - to print them on stdout"),
              traced ? std::string::npos : 0u)
        << err;
  }
}

TEST_F(WatchTest, SetActiveAndCallChangeWhatALaterWatchReads) {
  options.watch = {"仪表:Gauge.名字", "仪表:Gauge.次数", "仪表:Gauge.列表", "仪表:Gauge.目标", "灯",
                   "仪表:Gauge.比例"};
  // Frame 4 lies before the script's changes at frame 5 and frame 6 after them. atEnd keeps its
  // default, which adds a sample at frame 10.
  options.watchAt.frames = {4, 6};
  std::string trace = play(
      "at 1 set 仪表 Gauge 名字 \"新 名\"\n"
      "at 5 call 仪表 Gauge 加一\n"
      "at 5 call 仪表 Gauge 加一\n"
      "at 5 set 仪表 Gauge 列表 [4,5]\n"
      "at 5 set 仪表 Gauge 目标 架子\n"
      "at 5 active 灯 true\n"
      "at 5 set 灯 Gauge enabled true\n"
      // Refused whole: the field keeps its value.
      "at 5 set 仪表 Gauge 比例 很大\n"
      "at 5 set 仪表 Gauge 列表 [6,\"x\"]\n");
  // A set at frame 1 comes before the first-frame set-up of that frame.
  EXPECT_NE(trace.find(R"({"event":"hint","frame":1,"t":0.0167,"text":"start 新 名"})"),
            std::string::npos)
      << trace;
  // Times are the frame number over 60, to four places: 4 / 60 is 0.0667, 5 / 60 is 0.0833 and 6 /
  // 60 is 0.1000.
  for (
      const char* before :
      {R"("frame":4,"t":0.0667,"path":"仪表","component":"Gauge","field":"次数","found":true,"value":3})",
       R"("frame":4,"t":0.0667,"path":"仪表","component":"Gauge","field":"列表","found":true,"value":[1,2,3]})",
       R"("frame":4,"t":0.0667,"path":"灯","found":true,"position":[0,0,0],"active":false)"})
    EXPECT_NE(trace.find(before), std::string::npos) << before;
  // Two calls at frame 5 take 次数 from 3 to 5. 列表 must read [4,5]: the later [6,"x"] fails on its
  // second element, and the 6 before it must not get in either.
  for (
      const char* after :
      {R"("frame":6,"t":0.1000,"path":"仪表","component":"Gauge","field":"次数","found":true,"value":5})",
       R"("frame":6,"t":0.1000,"path":"仪表","component":"Gauge","field":"列表","found":true,"value":[4,5]})",
       R"("frame":6,"t":0.1000,"path":"仪表","component":"Gauge","field":"目标","found":true,"value":"架子"})",
       R"("frame":6,"t":0.1000,"path":"仪表","component":"Gauge","field":"比例","found":true,"value":0.1})",
       R"("frame":6,"t":0.1000,"path":"灯","found":true,"position":[0,0,0],"active":true)",
       // Switched on at 5, it starts in frame 5.
       R"({"event":"hint","frame":5,"t":0.0833,"text":"start "})"})
    EXPECT_NE(trace.find(after), std::string::npos) << after << "\n" << trace;
  EXPECT_NE(
      trace.find(
          R"("frame":10,"t":0.1667,"path":"仪表","component":"Gauge","field":"名字","found":true,"value":"新 名"})"),
      std::string::npos)
      << "the end of the run is sampled by default";
}

TEST_F(WatchTest, SeededPreferencesAndSaveAreWhatTheGameReads) {
  SaveValues values;
  values["场景编号保存"] = std::int32_t(7);
  options.saveFile = write("seed.qvsave", encodeSave(values));
  options.prefs = {{"灵敏度", "2"}, {"小游戏", "赢了"}, {"关卡", "12"}};
  std::string trace = play();
  // "灵敏度" is read as a float even when written as a whole number.
  EXPECT_NE(trace.find(R"("text":"灵敏度=2.000000 小游戏=赢了 关卡=12 存档=7")"), std::string::npos)
      << trace;

  // A file that is not a save is refused and the seeded one stays.
  options.saveFile = write("bad.qvsave", "not a save");
  options.prefs = {};
  // Exit code 2 is the refusal of the seed file, as against 0 for a run that played.
  play("", 2);
  // So is one past what the store reads (it would move it aside at the start).
  testing::internal::CaptureStderr();
  // 5 << 20 is 5242880 bytes of padding, past the limit of 4194304. A valid save stands in front,
  // so it is the length that gets the file refused.
  options.saveFile = write("big.qvsave", encodeSave(values) + std::string(5 << 20, ' '));
  play("", 2);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("a save file holds at most 4194304 bytes"),
            std::string::npos);
  // With nothing to seed, the run reads what the data folder already holds. Still finding 7 there
  // shows that neither refused file replaced the first one.
  options.saveFile = "";
  EXPECT_NE(play().find("存档=7"), std::string::npos);
}

TEST(WatchOptionsTest, BadExpressionsAndFlagsAreNamed) {
  // In turn: nothing at all, no object, no field, an empty field, an unknown component, an unknown
  // field, and an index that is not a number or is negative.
  for (const char* bad : {"", ":Gauge.次数", "仪表:Gauge", "仪表:Gauge.", "仪表:Nope.次数",
                          "仪表:Gauge.nope", "仪表:Gauge.列表[x]", "仪表:Gauge.列表[-1]"}) {
    WatchExpression w;
    std::string error;
    EXPECT_FALSE(parseWatch(bad, watchRegistry(), w, error)) << bad;
    // rfind with position 0 tests for a prefix: the message must open with the flag it is about.
    EXPECT_EQ(error.rfind("--watch", 0), 0u) << error;
  }
  const std::vector<std::vector<const char*>> badFlags = {
      {"--watch-at", "10,x"}, {"--watch-at", "10,,20"}, {"--watch-every", "0"},
      {"--pref", "灵敏度"},   {"--pref", "=1"},         {"--save"},
  };
  // Each set of flags goes behind a program name, since the parser takes a whole argv. The last
  // set is a flag with its value left out.
  for (const auto& flags : badFlags) {
    std::vector<const char*> argv = {"quorvale"};
    argv.insert(argv.end(), flags.begin(), flags.end());
    RunnerOptions o;
    std::string error;
    EXPECT_FALSE(parseRunnerOptions(int(argv.size()), argv.data(), o, error)) << flags[0];
    EXPECT_FALSE(error.empty());
  }
  const char* good[] = {"quorvale", "--watch-at", "20,5,end", "--watch-every", "30", "--pref",
                        "k=a=b",    "--dt",       "1"};
  RunnerOptions o;
  std::string error;
  // The 9 is the length of the array above and has to change with it.
  ASSERT_TRUE(parseRunnerOptions(9, good, o, error)) << error;
  // Given as 20,5 and expected as 5,20: the parser sorts the frames.
  EXPECT_EQ(o.watchAt.frames, (std::vector<long long>{5, 20}));
  EXPECT_TRUE(o.watchAt.atEnd);
  // 60 is due as a multiple of 30, 5 because it was listed, and 31 is neither.
  EXPECT_TRUE(o.watchAt.due(60) && o.watchAt.due(5) && !o.watchAt.due(31));
  EXPECT_EQ(o.prefs[0].key, "k");
  // Only the first = separates key from value, so a value may contain more of them.
  EXPECT_EQ(o.prefs[0].value, "a=b");
  EXPECT_NE(std::string(runnerUsage()).find("at most 1/3 s"), std::string::npos);
}

}  // namespace
}  // namespace qv::test
