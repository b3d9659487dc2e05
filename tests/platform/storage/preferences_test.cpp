/*
 * Checks that preferences keep their values across runs, fall back to the caller's default when a
 * key or the file can't be used, and write sparingly. Most tests set values through one
 * Preferences object, flush it, and open a second one on the same folder to see what reached the
 * disk. Both share the fixture's file operations, where faults and the gate are set.
 */
#include "platform/core/run.h"
#include "platform/storage/storage.h"
#include "storage_fixture.h"

namespace qv::test {
namespace {

class PreferencesTest : public StorageTest {
 protected:
  std::unique_ptr<Preferences> openPreferences() {
    // Made on first use and then shared, so objects opened later in a test queue behind the same
    // writer.
    if (!writer)
      writer = std::make_shared<Writer>();
    return std::make_unique<Preferences>(ops, dir.path, writer, log);
  }
  std::filesystem::path file() const { return dir.path / "preferences.json"; }
};

TEST_F(PreferencesTest, ValuesSurviveANewRunAndAbsentKeysReadTheirDefaults) {
  const auto inDir = UserFolders::inOne(dir.path);
  {
    // The scope ends the first run without a flush, so closing it has to bring the values to disk.
    qv::Run run{Registry{}, RunOptions{.echoLog = false}};
    Storage storage =
        installStorage(run, inDir, StorageOptions{.fileOps = nullptr, .logFile = false});
    EXPECT_EQ(storage.preferences.getInt("画质", 0), 0);
    EXPECT_EQ(storage.preferences.getFloat("灵敏度", 0.1f), 0.1f);
    EXPECT_EQ(storage.preferences.getString("小游戏", "没玩"), "没玩");
    storage.preferences.setInt("画质", 2);
    storage.preferences.setFloat("灵敏度", 0.35f);
    storage.preferences.setString("小游戏", "赢了");
  }
  qv::Run run{Registry{}, RunOptions{.echoLog = false}};
  Storage storage =
      installStorage(run, inDir, StorageOptions{.fileOps = nullptr, .logFile = false});
  Preferences& p = *run.system<Preferences>();
  EXPECT_EQ(&p, &storage.preferences);
  EXPECT_EQ(p.getInt("画质", 0), 2);
  // An exact comparison: the float must come back from its text form unchanged, not just nearly.
  EXPECT_EQ(p.getFloat("灵敏度", 0.1f), 0.35f);
  EXPECT_EQ(p.getString("小游戏", "没玩"), "赢了");
  EXPECT_EQ(p.getFloat("音量", 1.0f), 1.0f);
  // A new game deletes the save, never the preferences.
  storage.saves.deleteFile("QuorvaleSaveFile");
  storage.saves.flush();
  EXPECT_TRUE(std::filesystem::exists(file()));
}

TEST_F(PreferencesTest, AKeyOfAnotherTypeReadsTheDefaultAndIsReportedOnce) {
  auto p = openPreferences();
  p->setString("画质", "high");
  EXPECT_EQ(p->getInt("画质", 0), 0);
  // Asked again on purpose: three reads of the wrong type, two as int and one as float, must give
  // one log line.
  EXPECT_EQ(p->getInt("画质", 0), 0);
  EXPECT_EQ(p->getFloat("画质", 0.5f), 0.5f);
  EXPECT_EQ(logCount("\"画质\" is not"), 1) << "reported once";
}

TEST_F(PreferencesTest, EverySetIsOnDiskAtOnceAndASliderDragIsFewWrites) {
  auto p = openPreferences();
  p->setFloat("灵敏度", 0.2f);
  p->flush();
  EXPECT_EQ(decodePreferences(readBytes(file())).values->at("灵敏度"), PreferenceValue(0.2f));

  const int before = ops->creates();
  // With the writer held in create(), the 101 sets below can't each become a file. Two are
  // allowed: one for a value the writer had already taken when it stalled, one for the newest.
  ops->closeGate();
  for (int i = 0; i < 100; ++i)
    p->setFloat("灵敏度", 0.01f * float(i));
  // 0.01f * 99 need not equal 0.99f to the last bit, and the check after reopening is exact.
  p->setFloat("灵敏度", 0.99f);  // the slider's last position
  ops->openGate();
  p->flush();
  EXPECT_LE(ops->creates() - before, 2);
  auto reopened = openPreferences();
  EXPECT_EQ(reopened->getFloat("灵敏度", 0.1f), 0.99f);

  // Setting the same value again writes nothing.
  const int settled = ops->creates();
  reopened->setFloat("灵敏度", 0.99f);
  reopened->flush();
  EXPECT_EQ(ops->creates(), settled);
}

TEST_F(PreferencesTest, ADamagedFileReadsAsDefaultsAndTheNextSetWorks) {
  const std::string damaged[] = {
      "{\"format\": \"quorvale-preferences\", \"version\": 1, \"valu",
      // Once crashed every start: the checksum's dump recursed per level.
      "{\"format\": \"quorvale-preferences\", \"version\": 1, \"checksum\": \"\", \"values\": "
      "{\"a\": " +
          std::string(100000, '[') + std::string(100000, ']') + "}}",
  };
  for (const std::string& text : damaged) {
    SCOPED_TRACE(text.substr(0, 60));
    writeBytes(file(), text);
    auto p = openPreferences();
    EXPECT_EQ(p->getString("小游戏", "没玩"), "没玩");
    EXPECT_EQ(countMatching(dir.path, "preferences.json.corrupt-"), 1);
    EXPECT_TRUE(log.contains("preferences"));
    p->setString("小游戏", "没有");
    p->flush();
    EXPECT_EQ(openPreferences()->getString("小游戏", "没玩"), "没有");
    // Emptied so that the next text again finds exactly one file moved aside.
    std::filesystem::remove_all(dir.path);
    std::filesystem::create_directory(dir.path);
  }
}

TEST_F(PreferencesTest, AFailedWriteKeepsTheOldFileAndTheValueInMemory) {
  auto p = openPreferences();
  p->setInt("画质", 1);
  p->flush();
  // Lasting, so a repeated attempt could not put 2 on disk either.
  ops->inject(FileStep::Flush, 1, true);
  p->setInt("画质", 2);
  p->flush();
  EXPECT_EQ(p->getInt("画质", 0), 2);
  EXPECT_TRUE(log.contains("error: preferences"));
  ops->clear();
  // A second object reads the file, which still holds 1, while p goes on with 2 in memory.
  EXPECT_EQ(openPreferences()->getInt("画质", 0), 1);
}

}  // namespace
}  // namespace qv::test
