#pragma once
// A private folder per test, file operations that fail or stall on demand,
// and the game's six-key save snapshot stamped with a generation number, so
// a file read back can be told to be one whole snapshot or a mix.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>

#include "platform/core/log.h"
#include "platform/storage/file_ops.h"
#include "platform/storage/save_store.h"
#include "platform/storage/writer.h"

namespace qv::test {

struct TempFolder {
  std::filesystem::path path;
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qv-storage-XXXXXX").string();
    path = ::mkdtemp(pattern.data());
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

enum class FileStep { Write, Flush, Rename, FlushFolder };

class FaultyFileOps : public PosixFileOps {
 public:
  // Fails the k-th call of `step` from now on (1-based), once or from then on.
  void inject(FileStep step, int k, bool persistent, std::errc error = std::errc::io_error) {
    std::lock_guard lock(mutex_);
    step_ = step;
    k_ = k;
    persistent_ = persistent;
    error_ = std::make_error_code(error);
    seen_ = 0;
    armed_ = true;
  }
  void clear() {
    std::lock_guard lock(mutex_);
    armed_ = false;
  }
  // While closed, the writer stalls in create().
  void closeGate() {
    std::lock_guard lock(mutex_);
    gateOpen_ = false;
  }
  void openGate() {
    {
      std::lock_guard lock(mutex_);
      gateOpen_ = true;
    }
    gate_.notify_all();
  }
  int creates() const { return creates_; }

  std::error_code create(const Path& path, int& handle) override {
    {
      std::unique_lock lock(mutex_);
      gate_.wait(lock, [this] { return gateOpen_; });
    }
    ++creates_;
    return PosixFileOps::create(path, handle);
  }
  std::error_code write(int handle, std::string_view data) override {
    if (auto ec = fault(FileStep::Write)) {
      // A filling disk takes part of the data before it refuses.
      PosixFileOps::write(handle, data.substr(0, data.size() / 2));
      return ec;
    }
    return PosixFileOps::write(handle, data);
  }
  std::error_code flush(int handle) override {
    if (auto ec = fault(FileStep::Flush))
      return ec;
    return PosixFileOps::flush(handle);
  }
  std::error_code rename(const Path& from, const Path& to) override {
    if (auto ec = fault(FileStep::Rename))
      return ec;
    return PosixFileOps::rename(from, to);
  }
  std::error_code flushFolder(const Path& folder) override {
    if (auto ec = fault(FileStep::FlushFolder))
      return ec;
    return PosixFileOps::flushFolder(folder);
  }

 private:
  std::error_code fault(FileStep step) {
    std::lock_guard lock(mutex_);
    if (!armed_ || step != step_)
      return {};
    ++seen_;
    if (seen_ == k_ || (persistent_ && seen_ > k_))
      return error_;
    return {};
  }

  std::mutex mutex_;
  std::condition_variable gate_;
  bool gateOpen_ = true;
  bool armed_ = false;
  FileStep step_ = FileStep::Write;
  int k_ = 0;
  int seen_ = 0;
  bool persistent_ = false;
  std::error_code error_;
  std::atomic<int> creates_{0};
};

inline std::string readBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void writeBytes(const std::filesystem::path& p, std::string_view bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

inline int countMatching(const std::filesystem::path& folder, std::string_view fragment) {
  int n = 0;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    n += e.path().filename().string().find(fragment) != std::string::npos;
  return n;
}

// ---------------------------------------------------------------- snapshots

inline TransformRecord stampedRecord(int generation, int i) {
  float g = float(generation);
  return {{g, 0.5f * float(i), -g}, Quat{0, 0.6f, 0, 0.8f}, {1, 1, g}};
}

// What a save point writes: six keys, 20 backpack entries, 64 presence
// flags and 8 doors, every value derived from `generation`.
inline void writeSnapshot(SaveStore& store, int generation) {
  store.saveTransform("玩家位置信息", stampedRecord(generation, -1));
  store.saveInt("场景编号保存", generation);
  std::vector<std::int32_t> ids(20), counts(20);
  for (int i = 0; i < 20; ++i) {
    ids[i] = generation * 100 + i;
    counts[i] = generation;
  }
  store.saveInts("背包内容", ids);
  store.saveInts("背包内容数量", counts);
  std::vector<bool> flags(64);
  for (int i = 0; i < 64; ++i)
    flags[i] = ((generation >> (i % 16)) & 1) != 0;
  store.saveBools("场景中物体", flags);
  std::vector<TransformRecord> doors;
  for (int i = 0; i < 8; ++i)
    doors.push_back(stampedRecord(generation, i));
  store.saveTransforms("门状态", doors);
}

// The generation of a whole snapshot, -1 for a mix or a missing key, 0 for no save.
inline int generationOf(const SaveStore& store) {
  if (store.values().empty())
    return 0;
  auto g = store.loadInt("场景编号保存");
  if (!g || store.values().size() != 6)
    return -1;
  TempFolder unused;
  Log log;
  log.setEcho(false);
  auto writer = std::make_shared<Writer>();
  SaveStore expected(std::make_shared<PosixFileOps>(), unused.path, writer, log);
  writeSnapshot(expected, *g);
  return expected.values() == store.values() ? *g : -1;
}

class StorageTest : public ::testing::Test {
 protected:
  StorageTest() { log.setEcho(false); }

  std::unique_ptr<SaveStore> open() {
    if (!writer)
      writer = std::make_shared<Writer>();
    return std::make_unique<SaveStore>(ops, dir.path, writer, log);
  }
  // What a fresh start would read, through the real file system.
  int generationOnDisk() {
    Log quiet;
    quiet.setEcho(false);
    SaveStore fresh(std::make_shared<PosixFileOps>(), dir.path, std::make_shared<Writer>(), quiet);
    return generationOf(fresh);
  }
  std::filesystem::path saveFile() const { return dir.path / "QuorvaleSaveFile.qvsave"; }
  std::filesystem::path backupFile() const { return dir.path / "QuorvaleSaveFile.qvsave.bak"; }
  int logCount(std::string_view fragment) const {
    int n = 0;
    for (const auto& l : log.lines())
      n += l.find(fragment) != std::string::npos;
    return n;
  }

  TempFolder dir;
  std::shared_ptr<FaultyFileOps> ops = std::make_shared<FaultyFileOps>();
  Log log;
  std::shared_ptr<Writer> writer;
};

}  // namespace qv::test
