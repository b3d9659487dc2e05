/*
 * Checks that a save on disk stays one whole snapshot through failing file steps, damaged or
 * foreign files, and a killed writer process. Tests write numbered snapshots and flush, so a
 * single generation number tells which snapshot the store holds in memory and which one a fresh
 * read of the disk gives. The first group injects faults into a running store, the second alters
 * the files and opens or keeps using a store, and the third rebuilds or provokes the states left
 * by a kill. Each flush must finish its commit attempt before the disk is read.
 */
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "storage_fixture.h"

namespace qv::test {
namespace {

// ---------------------------------------------------------------- injected faults

struct FaultCase {
  // Becomes the suffix of the generated test name, so it must be unique and hold just letters,
  // digits or underscores.
  const char* name;
  FileStep step;
  // Which call of the step fails, counted from the inject call: 1 is the next one.
  int k;
  // When true, the k-th call and those after it fail until the faults are cleared; when false,
  // just the k-th does.
  bool persistent;
};

class FaultTest : public StorageTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(FaultTest, EveryCommitLeavesTheOldSnapshotOrTheNewOneWhole) {
  const FaultCase& c = GetParam();
  auto store = open();
  writeSnapshot(*store, 1);
  store->flush();
  ops->inject(c.step, c.k, c.persistent);

  // Last generation seen on disk. A failed commit may leave it where it was, a good one moves it
  // to the current generation, and no third answer is accepted.
  int onDisk = 1;
  for (int generation = 2; generation <= 5; ++generation) {
    writeSnapshot(*store, generation);
    store->flush();
    EXPECT_EQ(generationOf(*store), generation) << "the game goes on with its own values";
    int now = generationOnDisk();
    EXPECT_TRUE(now == onDisk || now == generation)
        << "generation " << generation << ": the disk reads " << now << ", was " << onDisk;
    // Carrying the reading forward makes the check stricter each round: once 3 has landed, a later
    // read of 1 or 2 fails.
    onDisk = now;
  }
  EXPECT_TRUE(log.contains("error: save file")) << "the failure is logged";
  // A failed commit is no damage, so nothing may be set aside, and its temporary file must not
  // pile up either.
  EXPECT_EQ(countMatching(dir.path, ".corrupt-"), 0);
  EXPECT_EQ(countMatching(dir.path, ".tmp"), 0);
  // The folder flush comes after the renames, so even when it fails every time the new file is
  // already in place and generation 5 is readable. A lasting fault in an earlier step keeps 5 from
  // landing.
  bool renamesDone = c.step == FileStep::FlushFolder;
  if (!c.persistent || renamesDone) {
    EXPECT_EQ(onDisk, 5);
  } else {
    EXPECT_LT(onDisk, 5);
  }

  // Once the disk behaves again the next save lands.
  ops->clear();
  writeSnapshot(*store, 6);
  store->flush();
  EXPECT_EQ(generationOnDisk(), 6);
}

// Replacing an existing save takes two renames: save to backup, then temporary to save. So rename1
// and rename2 break either half of the first replace, while renameFrom3 lets that replace through
// and stops the following one.
INSTANTIATE_TEST_SUITE_P(Storage, FaultTest,
                         ::testing::Values(FaultCase{"write1", FileStep::Write, 1, false},
                                           FaultCase{"write2", FileStep::Write, 2, false},
                                           FaultCase{"writeAlways", FileStep::Write, 1, true},
                                           FaultCase{"flush1", FileStep::Flush, 1, false},
                                           FaultCase{"flushFrom2", FileStep::Flush, 2, true},
                                           FaultCase{"rename1", FileStep::Rename, 1, false},
                                           FaultCase{"rename2", FileStep::Rename, 2, false},
                                           FaultCase{"renameFrom2", FileStep::Rename, 2, true},
                                           FaultCase{"renameFrom3", FileStep::Rename, 3, true},
                                           FaultCase{"folder1", FileStep::FlushFolder, 1, false},
                                           FaultCase{"folderAlways", FileStep::FlushFolder, 1,
                                                     true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StorageTest, AFullDiskKeepsTheOldSave) {
  auto store = open();
  writeSnapshot(*store, 1);
  store->flush();
  // Whole bytes are compared, not the generation, so even a harmless rewrite of the old save would
  // show.
  const std::string before = readBytes(saveFile());
  // Persistent, so that trying the write again cannot succeed and hide the full disk.
  ops->inject(FileStep::Write, 1, true, std::errc::no_space_on_device);
  writeSnapshot(*store, 2);
  store->flush();
  EXPECT_EQ(readBytes(saveFile()), before);
  EXPECT_EQ(countMatching(dir.path, ".tmp"), 0) << "the half-written temporary is gone";
  EXPECT_TRUE(log.contains(std::make_error_code(std::errc::no_space_on_device).message()));
  // Memory and disk now differ: the store answers 2 while the file still holds 1.
  EXPECT_EQ(store->loadInt("场景编号保存"), 2);
  // The player is told once: the fault is taken, not kept.
  auto faults = store->takeFaults();
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(faults[0].kind, SaveFault::Kind::DiskFull);
  EXPECT_TRUE(store->takeFaults().empty());
}

// ---------------------------------------------------------------- damaged files

struct Damage {
  const char* name;
  // Takes the bytes of a good save of generation 2 and returns what is put in its place.
  std::string (*apply)(std::string);
};

std::string replaceFirst(std::string s, std::string_view from, std::string_view to) {
  auto at = s.find(from);
  // Without this check, a change in the save's text layout would turn the damage into no change at
  // all, and the tests would then run on a good file.
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? s : s.replace(at, from.size(), to);
}

const Damage kDamages[] = {
    {"empty", [](std::string) { return std::string(); }},
    {"truncated", [](std::string s) { return s.substr(0, s.size() / 2); }},
    {"garbage",
     [](std::string) {
       // The length is given because the text holds a zero byte; a plain C string would end after
       // four bytes. The literal is split since E is a hex digit and would otherwise join the \x7f
       // escape.
       return std::string(
           "\x7f"
           "ELF\x00\xff{{[",
           9);
     }},
    // '2' is 0x32; one flipped bit makes it '3'.
    {"flippedBit", [](std::string s) { return replaceFirst(s, "\"int\": 2", "\"int\": 3"); }},
    {"wrongChecksum",
     [](std::string s) {
       // The prefix is 8 characters long, so this is the first of the 16 hex digits of a 64-bit
       // sum. Replacing exactly 16 keeps the rest of the file in place.
       auto at = s.find("fnv1a64:") + 8;
       s.replace(at, 16, "0123456789abcdef");
       return s;
     }},
    {"wrongVersion",
     [](std::string s) { return replaceFirst(s, "\"version\": 1", "\"version\": 2"); }},
    // The checksum is taken over the values: nesting there reached a recursive dump.
    {"deeplyNested",
     [](std::string s) {
       // The brackets balance, so the text is still well-formed JSON and just its depth of 100000
       // is unusual.
       return replaceFirst(
           s, "\"values\": {",
           "\"values\": {\"deep\": " + std::string(100000, '[') + std::string(100000, ']') + ", ");
     }},
};

class DamageTest : public StorageTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamageTest, IsMovedAsideTheBackupIsReadAndTheNextSaveWorks) {
  {
    // Two commits are needed to have a backup: afterwards the save holds generation 1's successor,
    // 2, and the backup holds 1. The scope closes the store before the file is altered.
    auto store = open();
    writeSnapshot(*store, 1);
    store->flush();
    writeSnapshot(*store, 2);
    store->flush();
  }
  const std::string damaged = GetParam().apply(readBytes(saveFile()));
  writeBytes(saveFile(), damaged);

  auto store = open();
  EXPECT_EQ(generationOf(*store), 1) << "the backup is read";
  EXPECT_EQ(logCount("is damaged"), 1);
  auto faults = store->takeFaults();
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(faults[0].kind, SaveFault::Kind::BackupRead);
  ASSERT_EQ(countMatching(dir.path, ".corrupt-"), 1);
  for (const auto& e : std::filesystem::directory_iterator(dir.path)) {
    if (e.path().string().find(".corrupt-") != std::string::npos) {
      EXPECT_EQ(readBytes(e.path()), damaged) << "kept for inspection as it was";
    }
  }

  writeSnapshot(*store, 3);
  store->flush();
  EXPECT_EQ(generationOnDisk(), 3);
  // The commit of 3 must not rotate the damaged bytes into the backup, which would leave no good
  // older copy.
  EXPECT_TRUE(decodeSave(readBytes(backupFile())).values) << "the backup stays a good file";
  EXPECT_EQ(logCount("is damaged"), 1) << "reported once";
}

TEST_P(DamageTest, DamagedWhileTheGameRunsNeverBecomesTheBackup) {
  auto store = open();
  writeSnapshot(*store, 1);
  store->flush();
  writeSnapshot(*store, 2);
  store->flush();
  // The store is still open and has read nothing bad, so it has to find the damage during the next
  // commit, before the usual rename would make this file the backup.
  writeBytes(saveFile(), GetParam().apply(readBytes(saveFile())));

  writeSnapshot(*store, 3);
  store->flush();
  EXPECT_EQ(generationOnDisk(), 3);
  EXPECT_EQ(countMatching(dir.path, ".corrupt-"), 1);
  auto backup = decodeSave(readBytes(backupFile()));
  ASSERT_TRUE(backup.values) << "the older good file stays the backup";
  // Generation 2 went aside as damaged, so the backup is still 1 and not 2.
  EXPECT_EQ(std::get<std::int32_t>(backup.values->at("场景编号保存")), 1);
}

INSTANTIATE_TEST_SUITE_P(Storage, DamageTest, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// What sits in the save file's place may be no file the game wrote: it is
// moved aside unread (a link is not followed, a FIFO not waited on, a huge
// file not read), the backup is read, and the next save lands as usual.
TEST_F(StorageTest, ForeignFilesInTheSavesPlaceAreMovedAsideUnread) {
  struct Case {
    const char* name;
    // Puts something at the save path; the second path is a good save of generation 7 kept in
    // another folder.
    void (*plant)(const std::filesystem::path& save, const std::filesystem::path& outside);
  };
  const Case cases[] = {
      {"link", [](const auto& save,
                  const auto& outside) { std::filesystem::create_symlink(outside, save); }},
      {"fifo", [](const auto& save, const auto&) { ASSERT_EQ(::mkfifo(save.c_str(), 0600), 0); }},
      {"folder", [](const auto& save, const auto&) { std::filesystem::create_directory(save); }},
      {"huge",
       [](const auto& save, const auto& outside) {
         // A good save padded past the bound: it would read as a save otherwise.
         std::string text = readBytes(outside);
         // Padding by the full bound puts the size over it whatever the save's own length, and
         // trailing spaces are legal in JSON, so size is the sole reason to refuse it.
         writeBytes(save, text + std::string(kMaxStoredFileBytes, ' '));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder outside;
    const auto elsewhere = outside.path / "other.qvsave";
    {
      auto store = open();
      writeSnapshot(*store, 1);
      store->flush();
      writeSnapshot(*store, 2);
      store->flush();
      // Generation 7 is what the link and the padded file would yield if they were read; the
      // backup holds 2, so the two outcomes cannot be confused.
      writeSnapshot(*store, 7);
      store->flush();
    }
    std::filesystem::rename(saveFile(), elsewhere);
    c.plant(saveFile(), elsewhere);
    const std::string untouched = readBytes(elsewhere);

    auto store = open();
    EXPECT_EQ(generationOf(*store), 2) << "the backup is read";
    EXPECT_EQ(countMatching(dir.path, ".corrupt-"), 1);
    writeSnapshot(*store, 3);
    store->flush();
    EXPECT_EQ(generationOnDisk(), 3);
    // Writing generation 3 must replace the link itself; writing through it would change this
    // file.
    EXPECT_EQ(readBytes(elsewhere), untouched);
    // The store goes first, so that it is not using the folder while it is emptied for the next
    // case.
    store.reset();
    std::filesystem::remove_all(dir.path);
    std::filesystem::create_directory(dir.path);
  }
}

TEST_F(StorageTest, WithNoGoodFileTheStoreReadsAsEmpty) {
  {
    auto store = open();
    writeSnapshot(*store, 1);
    store->flush();
    writeSnapshot(*store, 2);
    store->flush();
  }
  writeBytes(saveFile(), "{");
  writeBytes(backupFile(), "");
  auto store = open();
  EXPECT_TRUE(store->values().empty());
  EXPECT_FALSE(store->loadInt("场景编号保存"));
  EXPECT_EQ(countMatching(dir.path, ".corrupt-"), 2);
  auto faults = store->takeFaults();
  // Two files are set aside but one fault is reported, for the loss as a whole.
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(faults[0].kind, SaveFault::Kind::Lost) << "not a silent \"no save\"";
}

TEST_F(StorageTest, NoSingleBitFlipIsReadAsOtherValues) {
  auto store = open();
  store->saveInt("场景编号保存", 2);
  store->saveBools("场景中物体", {true, false});
  store->flush();
  const std::string good = readBytes(saveFile());
  const SaveValues original = store->values();
  int accepted = 0;
  for (std::size_t byte = 0; byte < good.size(); ++byte) {
    for (int bit = 0; bit < 8; ++bit) {
      std::string flipped = good;
      flipped[byte] = char(flipped[byte] ^ (1 << bit));
      DecodedSave d = decodeSave(flipped);
      // Refusal is the expected result. A flip that still decodes is tolerated just when the
      // values come out unchanged.
      if (d.values) {
        ++accepted;
        EXPECT_EQ(*d.values, original) << "byte " << byte << " bit " << bit;
      }
    }
  }
  EXPECT_LT(accepted, 8) << "only flips inside insignificant text may pass";
}

// ---------------------------------------------------------------- crashes

// A kill at each step of a replace leaves these files; the next start reads
// the newest whole snapshot among them and leaves no temporary file behind.
TEST_F(StorageTest, EachKillPointOfAReplaceReadsTheNewestWholeSnapshot) {
  std::string older, newer;
  {
    auto store = open();
    writeSnapshot(*store, 1);
    store->flush();
    // Both snapshots are taken from a real store, so the files planted below are byte for byte
    // what a commit writes.
    older = readBytes(saveFile());
    writeSnapshot(*store, 2);
    store->flush();
    newer = readBytes(saveFile());
  }
  std::string flipped = newer;
  // One bit in the middle changes while the length stays, so this file looks complete and differs
  // from the cut-off one in the first case.
  flipped[flipped.size() / 2] ^= 0x10;
  // Has to match the name the store gives its temporary file, or the cases that recover from it
  // find nothing.
  const auto tempFile = [&] { return dir.path / "QuorvaleSaveFile.qvsave.tmp"; };
  struct Case {
    const char* killed;
    const char *file, *backup, *temp;  // null: absent
    int reads;
    // Text the log must contain after opening; an empty string skips the check.
    const char* logged;
  };
  const std::string part = newer.substr(0, newer.size() / 2);
  // The rows follow a replace in order. A complete temporary file wins over the older save, so a
  // kill before the first rename reads 2, while a half-written one is dropped and 1 is read.
  const Case cases[] = {
      {"while writing the temporary file", older.c_str(), nullptr, part.c_str(), 1, ""},
      {"before the first rename", older.c_str(), nullptr, newer.c_str(), 2, "is complete"},
      {"between the renames", nullptr, older.c_str(), newer.c_str(), 2, "is complete"},
      {"between the renames of the first save", nullptr, nullptr, newer.c_str(), 2, "is complete"},
      {"between the renames, the temporary file damaged", nullptr, older.c_str(), flipped.c_str(),
       1, "reading the backup"},
      {"after the second rename", newer.c_str(), older.c_str(), nullptr, 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.killed);
    for (const auto& e : std::filesystem::directory_iterator(dir.path))
      std::filesystem::remove(e.path());
    if (c.file)
      writeBytes(saveFile(), c.file);
    if (c.backup)
      writeBytes(backupFile(), c.backup);
    if (c.temp)
      writeBytes(tempFile(), c.temp);
    // Earlier rows log the same phrases, so old lines would satisfy the check below.
    log.clearLines();
    auto store = open();
    EXPECT_EQ(generationOf(*store), c.reads);
    if (*c.logged)
      EXPECT_TRUE(log.contains(c.logged));
    EXPECT_FALSE(std::filesystem::exists(tempFile()));
    EXPECT_EQ(countMatching(dir.path, ".corrupt-"), 0);
    if (c.reads == 2 && c.backup)
      EXPECT_EQ(readBytes(backupFile()), older) << "the older one stays the backup";
    writeSnapshot(*store, 3);
    store->flush();
    EXPECT_EQ(generationOnDisk(), 3);
  }
}

// The writer is killed at random moments of its commits; the next start must
// read one whole snapshot, never a mix, and never an older one than before.
TEST_F(StorageTest, AKilledWriterLeavesAWholeSnapshot) {
  // The fixed seed repeats the delays from run to run, though where in a commit each kill lands
  // still depends on timing.
  std::mt19937 random(20240607);
  std::uniform_int_distribution<int> delayMicros(0, 15000);
  int last = 0;
  for (int round = 0; round < 24; ++round) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Only the forking thread exists in the child, so it builds its own log, writer and store
      // instead of using the fixture's.
      Log quiet;
      quiet.setEcho(false);
      SaveStore store(std::make_shared<PosixFileOps>(), dir.path, std::make_shared<Writer>(),
                      quiet);
      // Has no end, so the child never returns into the test framework; the kill is its one way
      // out. Starting at last + 1 keeps generations rising across rounds.
      for (int g = last + 1;; ++g) {
        writeSnapshot(store, g);
        store.flush();
      }
    }
    ::usleep(useconds_t(delayMicros(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Waiting first means the child is gone before the disk is read. An exit of its own, such as a
    // failed start, would not count as a kill.
    ASSERT_TRUE(WIFSIGNALED(status));

    int now = generationOnDisk();
    ASSERT_NE(now, -1) << "round " << round << ": a mix of two snapshots";
    ASSERT_GE(now, last) << "round " << round;
    // If round 3 read 12, round 4 writes from 13 on and may read 12 again, but 11 would mean a
    // finished commit was lost.
    last = now;
  }
  EXPECT_EQ(countMatching(dir.path, ".corrupt-"), 0);
  // Guards against an empty pass: with each child killed before its first commit, the checks above
  // would prove nothing.
  EXPECT_GT(last, 0) << "the children got some commits through";
}

}  // namespace
}  // namespace qv::test
