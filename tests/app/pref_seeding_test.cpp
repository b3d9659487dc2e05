/*
 * Checks that settings given on the command line win over those already on disk, by running the
 * game twice over one data folder. store() writes a preferences file through a short-lived run;
 * play() then starts a headless run with one key=value override and returns its trace as text. The
 * tests search that trace for the watched field and the value it should print. The two methods
 * share only the folder under dir, so store() has to come first and each case clears the folder
 * for the next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "app/game_registry.h"
#include "app/headless_runner.h"
#include "platform/core/run.h"
#include "platform/storage/preferences.h"
#include "platform/storage/storage.h"
#include "platform/storage/user_folders.h"

#include "temp_folder.h"

namespace qv {
namespace {

// A room with touch look, run headless over a preferences file a player
// already has: what `--pref` says is what the run starts with, for every
// setting applied as it starts, and each key keeps the type the game reads.
class PrefSeedingTest : public ::testing::Test {
 protected:
  testfs::TempFolder dir{"prefs"};

  // The player's own file, written by the game's store.
  void store(const std::function<void(Preferences&)>& write) {
    // This run lives only for the call and ends before play() starts its own, so the two meet only
    // through the file that flush() writes.
    qv::Run run(gameRegistry(), RunOptions{.echoLog = false});
    Preferences& p = installStorage(run, UserFolders::inOne(dir / "data"),
                                    {.fileOps = nullptr, .logFile = false})
                         .preferences;
    write(p);
    p.flush();
  }

  std::string play(const std::string& pref, const std::string& watch) {
    RunnerOptions options;
    options.headless = true;
    options.contentDir = QV_SOURCE_DIR "/tests/fixtures/prefs";
    options.frames = 2;
    options.dataDir = (dir / "data").string();
    options.traceFile = (dir / "trace.jsonl").string();
    // Splits at the first equals sign: "帧率上限=60" gives the key "帧率上限" and the text "60", and a
    // later equals sign would stay in the value. The argument must contain one, or the whole text
    // would become both key and value.
    const std::size_t eq = pref.find('=');
    options.prefs = {{pref.substr(0, eq), pref.substr(eq + 1)}};
    options.watch = {watch};
    EXPECT_EQ(runHeadless(options, gameRegistry()), 0);
    std::ifstream in(options.traceFile);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(PrefSeedingTest, EveryStartUpSettingTakesTheSeededValueOverTheStoredOne) {
  struct Case {
    const char* pref;
    // Each row stores a value other than the one it seeds, such as 90 under a seeded 60, so a
    // stored value that came through would fail the case.
    std::function<void(Preferences&)> stored;
    const char* watch;
    const char* value;  // as the trace prints it
  };
  const char* readout = "设置读数:设置读数.";
  const Case cases[] = {
      {"帧率上限=60", [](Preferences& p) { p.setInt("帧率上限", 90); }, "帧率", "60"},
      {"省电模式=1", [](Preferences& p) { p.setInt("省电模式", 0); }, "帧率", "30"},
      // Written like a whole number, read as the float it is.
      {"文字大小=1", [](Preferences& p) { p.setFloat("文字大小", 1.4f); }, "文字大小", "1"},
      {"文字大小=1.25", [](Preferences& p) { p.setFloat("文字大小", 1.4f); }, "文字大小", "1.25"},
      {"语言=en", [](Preferences& p) { p.setString("语言", "zh"); }, "语言", "\"en\""},
      {"摇杆死区=0", [](Preferences& p) { p.setFloat("摇杆死区", 0.5f); }, "摇杆死区", "0"},
      {"摇杆大小=2", [](Preferences& p) { p.setFloat("摇杆大小", 0.8f); }, "摇杆大小", "2"},
      {"摇杆透明度=0.5", [](Preferences& p) { p.setFloat("摇杆透明度", 1); }, "摇杆透明度", "0.5"},
      {"摇杆固定=1", [](Preferences& p) { p.setInt("摇杆固定", 0); }, "摇杆固定", "true"},
      {"左手布局=1", [](Preferences& p) { p.setInt("左手布局", 0); }, "左手布局", "true"},
      {"audio.volume.master=0.5", [](Preferences& p) { p.setFloat("audio.volume.master", 1); },
       "主音量", "0.5"},
      {"audio.volume.music=0", [](Preferences& p) { p.setFloat("audio.volume.music", 1); }, "音乐",
       "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pref);
    store(c.stored);
    std::string trace = play(c.pref, std::string(readout) + c.watch);
    // The closing brace belongs to the match: it ends the value, so an expected 1 is not found in
    // 1.25, nor 60 in 600. Strings carry their quotes in the table because the trace prints them
    // so.
    EXPECT_NE(trace.find(std::string("\"field\":\"") + c.watch +
                         "\",\"found\":true,\"value\":" + c.value + "}"),
              std::string::npos)
        << trace;
    // The next case must not inherit this one's preferences, nor read this trace if its own run
    // wrote none.
    std::filesystem::remove_all(dir / "data");
    std::filesystem::remove(dir / "trace.jsonl");
  }
}

// The look's settings, read by touch look on its first frame.
TEST_F(PrefSeedingTest, TheLookReadsItsSeededSensitivitiesAndInversions) {
  struct Case {
    const char* pref;
    const char* field;
    const char* value;
  };
  const Case cases[] = {
      {"灵敏度=1", "_lingmd", "1"},
      {"鼠标灵敏度=1", "鼠标灵敏度", "1"},
      {"手柄灵敏度=0.5", "手柄灵敏度", "0.5"},
      {"反转竖直视角=1", "反转竖直", "true"},
      {"反转水平视角=1", "反转水平", "true"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pref);
    // Only these two keys are stored, so their rows test the seed against a stored 0.2; the other
    // rows seed a key the file does not hold.
    store([](Preferences& p) {
      p.setFloat("灵敏度", 0.2f);
      p.setFloat("鼠标灵敏度", 0.2f);
    });
    std::string trace = play(c.pref, std::string("角色/空/摄像机:滑动.") + c.field);
    EXPECT_NE(trace.find(std::string("\"field\":\"") + c.field +
                         "\",\"found\":true,\"value\":" + c.value + "}"),
              std::string::npos)
        << trace;
    std::filesystem::remove_all(dir / "data");
    std::filesystem::remove(dir / "trace.jsonl");
  }
}

// store() is not called here, so the data folder starts without a preferences file and finding one
// would mean the refused run had written it. The refusal is the exit code 2, where a run that
// plays returns 0.
TEST_F(PrefSeedingTest, AValueThatDoesNotFitItsKeysTypeIsRefusedAndNothingIsWritten) {
  for (const char* pref : {"帧率上限=快", "文字大小=大", "摇杆固定=0.5", "audio.hrtf=on"}) {
    SCOPED_TRACE(pref);
    RunnerOptions options;
    options.headless = true;
    options.contentDir = QV_SOURCE_DIR "/tests/fixtures/prefs";
    options.frames = 1;
    options.dataDir = (dir / "data").string();
    const std::string p = pref;
    options.prefs = {{p.substr(0, p.find('=')), p.substr(p.find('=') + 1)}};
    EXPECT_EQ(runHeadless(options, gameRegistry()), 2);
    EXPECT_FALSE(std::filesystem::exists(dir / "data" / Preferences::kFileName));
  }
}

}  // namespace
}  // namespace qv
