/*
 * Checks the save store's contract: values come back exactly as saved, reads of the wrong kind
 * fail without side effects, and commits and deletes reach the disk in the order they were asked
 * for. Saves change the store's values at once, while the writer brings them to disk later. Tests
 * therefore flush and reopen to see the file, or close the gate to hold the writer and look at the
 * state in between. The helpers at the top let one table of values run through the typed save and
 * load calls.
 */
#include <cstring>
#include <limits>

#include "platform/core/run.h"
#include "platform/storage/storage.h"
#include "storage_fixture.h"

namespace qv::test {
namespace {

// Picks the save call by the type the variant holds. The last branch takes whatever is left, which
// is the list of transforms, so a further alternative in SaveValue needs a branch of its own.
void saveAny(SaveStore& store, const std::string& key, const SaveValue& value) {
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::int32_t>)
          store.saveInt(key, v);
        else if constexpr (std::is_same_v<T, std::vector<std::int32_t>>)
          store.saveInts(key, v);
        else if constexpr (std::is_same_v<T, std::vector<bool>>)
          store.saveBools(key, v);
        else if constexpr (std::is_same_v<T, TransformRecord>)
          store.saveTransform(key, v);
        else
          store.saveTransforms(key, v);
      },
      value);
}

// Only the type of like matters, its content is not read. The case numbers follow the order of
// SaveValue's alternatives and must change with it. A failed load comes back as an empty optional.
std::optional<SaveValue> loadLike(const SaveStore& store, const std::string& key,
                                  const SaveValue& like) {
  switch (like.index()) {
    case 0:
      return store.loadInt(key);
    case 1:
      return store.loadInts(key);
    case 2:
      return store.loadBools(key);
    case 3:
      return store.loadTransform(key);
    default:
      return store.loadTransforms(key);
  }
}

// Floats compared bit for bit, so NaN and -0 count.
bool sameBits(const SaveValue& a, const SaveValue& b) {
  if (a.index() != b.index())
    return false;
  // Turns a single record into a list of one, so that both transform kinds share the comparison
  // below.
  auto records = [](const SaveValue& v) -> std::vector<TransformRecord> {
    if (auto* r = std::get_if<TransformRecord>(&v))
      return {*r};
    return std::get<std::vector<TransformRecord>>(v);
  };
  // Must come before records() is called: for an int or a plain list std::get would throw there.
  // These types hold no floats, so == is exact.
  if (a.index() < 3)
    return a == b;
  auto ra = records(a), rb = records(b);
  // With == a NaN would differ from itself and -0 would equal 0. Empty lists skip memcmp, as their
  // data() may be null.
  return ra.size() == rb.size() &&
         (ra.empty() || std::memcmp(ra.data(), rb.data(), ra.size() * sizeof ra[0]) == 0);
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST_F(StorageTest, EveryValueTypeRoundTripsThroughTheFile) {
  // Floats that a text format loses easily: 0.1f has no exact binary form, 1e-45f rounds to the
  // smallest subnormal, and JSON has no number for NaN or infinity.
  const TransformRecord awkward{{0.1f, -0.0f, 1e-45f},
                                {0.3f, -0.2f, 0.1f, 0.9f},  // not normalised: kept as is
                                {std::numeric_limits<float>::max(), kNaN, -kInf}};
  const struct {
    std::string key;
    SaveValue value;
  } cases[] = {
      {"场景编号保存", std::int32_t{3}},
      {"min", std::numeric_limits<std::int32_t>::min()},
      {"max", std::numeric_limits<std::int32_t>::max()},
      {"背包内容", std::vector<std::int32_t>{7, -1, 0, 12}},
      {"empty ints", std::vector<std::int32_t>{}},
      {"场景中物体", std::vector<bool>{true, false, false, true}},
      {"empty bools", std::vector<bool>{}},
      {"玩家位置信息", TransformRecord{{1.5f, 0, -2}, Quat::euler(0, 90, 0), {1, 1, 1}}},
      {"awkward floats", awkward},
      {"门状态", std::vector<TransformRecord>{TransformRecord{}, awkward}},
      {"empty doors", std::vector<TransformRecord>{}},
      {"", std::int32_t{1}},
      {"quote \" backslash \\ newline \n 🚪", std::int32_t{2}},
  };
  {
    auto store = open();
    for (const auto& c : cases)
      saveAny(*store, c.key, c.value);
    store->flush();
  }
  auto reopened = open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    auto got = loadLike(*reopened, c.key, c.value);
    ASSERT_TRUE(got);
    EXPECT_TRUE(sameBits(*got, c.value));
  }
  // As many values as cases: no key was dropped or merged with another, the empty one included.
  EXPECT_EQ(reopened->values().size(), std::size(cases));
}

TEST_F(StorageTest, ReadsFailOnMissingKeyOtherTypeOrNoFile) {
  qv::Run run{Registry{}, RunOptions{.echoLog = false}};
  Transform& player = run.createObject("角色").transform();
  player.setLocalPosition({4, 5, 6});
  auto store = open();
  EXPECT_FALSE(store->loadInt("场景编号保存")) << "no file at all";
  EXPECT_FALSE(store->loadTransformInto("玩家位置信息", player));

  store->saveInt("场景编号保存", 2);
  store->saveInts("背包内容", {1, 2});
  store->saveTransforms("门状态", {TransformRecord{}});
  store->flush();
  // Reopened so that the type checks run on values decoded from the file, not on those still in
  // memory.
  auto reopened = open();
  EXPECT_FALSE(reopened->loadInt("背包内容数量")) << "missing key";
  EXPECT_FALSE(reopened->loadInts("场景编号保存")) << "int read as a list";
  EXPECT_FALSE(reopened->loadBools("背包内容")) << "list of int read as list of bool";
  EXPECT_FALSE(reopened->loadTransform("门状态")) << "list read as one record";
  EXPECT_FALSE(reopened->loadTransformInto("场景编号保存", player));
  EXPECT_EQ(player.localPosition(), (Vec3{4, 5, 6})) << "a failed read changes nothing";
}

TEST_F(StorageTest, LoadsIntoExistingTransformsElementByElement) {
  qv::Run run{Registry{}, RunOptions{.echoLog = false}};
  std::vector<Ref<Transform>> doors;
  for (int i = 0; i < 3; ++i) {
    Transform& t = run.createObject("门" + std::to_string(i)).transform();
    // Each door gets its own pose, door 2 for example x = 2 and a turn of 60 degrees, so records
    // given to the wrong door would show.
    t.setLocalPosition({float(i), 0, 0});
    t.setLocalRotation(Quat::euler(0, 30.0f * float(i), 0));
    doors.push_back(&t);
  }
  auto store = open();
  store->saveTransforms("门状态", doors);
  const std::vector<TransformRecord> saved = *store->loadTransforms("门状态");
  for (auto& d : doors)
    d->setLocalPosition({9, 9, 9});

  // Only the object goes. Its reference stays in the list, so three doors still face three records
  // and the call counts as a match.
  run.destroyImmediate(doors[1]->gameObject());
  EXPECT_TRUE(store->loadTransformsInto("门状态", doors)) << "a destroyed door is skipped";
  EXPECT_EQ(doors[0]->localPosition(), saved[0].localPosition);
  EXPECT_EQ(doors[2]->localRotation(), saved[2].localRotation);

  // Now two references face three records. The call must refuse before it moves the first door,
  // which is why that door is put at 9, 9, 9 and checked afterwards.
  doors.pop_back();
  doors[0]->setLocalPosition({9, 9, 9});
  EXPECT_FALSE(store->loadTransformsInto("门状态", doors)) << "lengths differ";
  EXPECT_EQ(doors[0]->localPosition(), (Vec3{9, 9, 9}));
  EXPECT_TRUE(log.contains("门状态"));
}

TEST_F(StorageTest, DeleteRemovesFileAndBackupInOrderWithCommits) {
  auto store = open();
  EXPECT_TRUE(store->deleteFile("QuorvaleSaveFile")) << "no file: no error";
  store->flush();
  EXPECT_EQ(logCount("error"), 0);

  writeSnapshot(*store, 1);
  store->flush();
  writeSnapshot(*store, 2);
  store->flush();
  ASSERT_TRUE(std::filesystem::exists(backupFile()));

  // Held writer: save, delete and save again all wait in the queue together.
  ops->closeGate();
  writeSnapshot(*store, 3);
  // Queues the snapshot without waiting. A flush() here would hang on the closed gate.
  store->commit();
  EXPECT_TRUE(store->deleteFile("QuorvaleSaveFile.qvsave"));
  EXPECT_FALSE(store->loadInt("场景编号保存")) << "reads fail at once after a delete";
  store->saveInt("场景编号保存", 4);
  ops->openGate();
  store->flush();
  // The later save found no file to keep as its backup, because the delete ran first.
  EXPECT_FALSE(std::filesystem::exists(backupFile()));
  auto reopened = open();
  // Only the key saved after the delete is there. Six would mean that the snapshot of generation 3
  // had come back.
  EXPECT_EQ(reopened->values().size(), 1u) << "the delete landed before the later save";
  EXPECT_EQ(reopened->loadInt("场景编号保存"), 4);

  EXPECT_TRUE(reopened->deleteFile("QuorvaleSaveFile"));
  reopened->flush();
  EXPECT_FALSE(std::filesystem::exists(saveFile()));
  // A name that leads out of the folder, or an empty one, is refused.
  EXPECT_FALSE(reopened->deleteFile("../QuorvaleSaveFile"));
  EXPECT_FALSE(reopened->deleteFile(""));
}

TEST_F(StorageTest, AFramesWritesAreOneCommitAndTheFrameNeverWaits) {
  qv::Run run{Registry{}, RunOptions{.echoLog = false}};
  Storage storage = installStorage(run, UserFolders::inOne(dir.path),
                                   StorageOptions{.fileOps = ops, .logFile = false});
  EXPECT_EQ(run.system<SaveStore>(), &storage.saves);

  ops->closeGate();
  writeSnapshot(storage.saves, 5);
  EXPECT_EQ(storage.saves.loadInt("场景编号保存"), 5) << "reads see this frame's writes";
  run.frame(1.0f / 60);  // would hang here if the frame waited for the disk
  run.frame(1.0f / 60);
  // Two frames have passed and the writer still waits at the gate, so nothing has been created
  // yet.
  EXPECT_FALSE(std::filesystem::exists(saveFile()));
  ops->openGate();
  storage.saves.flush();
  // The count is taken behind the gate, one per file created. The second frame had no new values
  // and so added no commit.
  EXPECT_EQ(ops->creates(), 1) << "six writes, one file replace";
  EXPECT_EQ(generationOnDisk(), 5);
}

TEST_F(StorageTest, LeavingTheRunWaitsForPendingCommits) {
  {
    qv::Run run{Registry{}, RunOptions{.echoLog = false}};
    Storage storage = installStorage(run, UserFolders::inOne(dir.path),
                                     StorageOptions{.fileOps = ops, .logFile = false});
    // No flush follows: the frame hands the values over, and the end of the scope has to wait
    // until they are written.
    writeSnapshot(storage.saves, 7);
    run.frame(1.0f / 60);
    run.quit();
  }
  EXPECT_EQ(generationOnDisk(), 7);
}

TEST_F(StorageTest, SaveLoadSaveGivesTheSameBytes) {
  {
    auto store = open();
    writeSnapshot(*store, 9);
    store->saveTransform("awkward", TransformRecord{{0.1f, -0.0f, kNaN}, {}, {1e-45f, 3, kInf}});
    store->flush();
  }
  const std::string first = readBytes(saveFile());
  {
    auto store = open();
    // A copy, because saveAny() writes to the same store and the loop must not walk a container
    // that is being changed.
    const SaveValues loaded = store->values();
    for (const auto& [key, value] : loaded)
      saveAny(*store, key, value);
    store->flush();
  }
  // Equal bytes cover the order of keys, the text of numbers and the checksum together, NaN and -0
  // included.
  EXPECT_EQ(readBytes(saveFile()), first);
  EXPECT_NE(first.find("\"场景编号保存\""), std::string::npos) << "keys are readable text";
}

}  // namespace
}  // namespace qv::test
