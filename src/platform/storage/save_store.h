#pragma once
// The save store: typed values by key in the one save file. Reads and writes
// work on the values in memory, so a read sees this frame's writes at once;
// at the end of the frame the frame's writes go to the writer thread as one
// commit, so a crash leaves the whole old save or the whole new one. A delete
// takes its place in the same queue, so a delete and a later save land in
// that order.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/ref.h"
#include "platform/core/system.h"
#include "platform/core/transform.h"
#include "platform/storage/durable_file.h"
#include "platform/storage/file_ops.h"
#include "platform/storage/save_format.h"
#include "platform/storage/writer.h"

namespace qv {

// A fault of the save file the player is told about, once.
struct SaveFault {
  enum class Kind {
    BackupRead,   // the save was damaged, moved aside, and its backup read
    Lost,         // neither the save nor its backup could be read
    WriteFailed,  // a save did not reach the disk; the previous one is kept
    DiskFull,     // the same, for want of space
  };
  Kind kind;
  std::string detail;  // for the log and the trace
};

// Sets the transform's local placement to the record's: what a load into an
// existing transform does, for callers that read first and apply later.
void applyRecord(const TransformRecord& record, Transform& transform);

class SaveStore : public System {
 public:
  static constexpr std::string_view kDefaultName = "QuorvaleSaveFile";
  static constexpr std::string_view kExtension = ".qvsave";

  // Reads the default file in `folder` now; a damaged one is moved aside and
  // its backup read instead.
  SaveStore(std::shared_ptr<FileOps> ops, const std::filesystem::path& folder,
            std::shared_ptr<Writer> writer, Log& log);
  ~SaveStore() override;

  void saveInt(std::string_view key, std::int32_t value);
  void saveInts(std::string_view key, std::vector<std::int32_t> values);
  void saveBools(std::string_view key, std::vector<bool> values);
  void saveTransform(std::string_view key, const TransformRecord& record);
  void saveTransform(std::string_view key, const Transform& transform);
  void saveTransforms(std::string_view key, std::vector<TransformRecord> records);
  // A missing transform in the list keeps its place with an identity record.
  void saveTransforms(std::string_view key, const std::vector<Ref<Transform>>& transforms);

  // Empty when there is no save, no such key, or the key holds another type.
  std::optional<std::int32_t> loadInt(std::string_view key) const;
  std::optional<std::vector<std::int32_t>> loadInts(std::string_view key) const;
  std::optional<std::vector<bool>> loadBools(std::string_view key) const;
  std::optional<TransformRecord> loadTransform(std::string_view key) const;
  std::optional<std::vector<TransformRecord>> loadTransforms(std::string_view key) const;
  // Sets the transform's local placement; false (and untouched) when the read fails.
  bool loadTransformInto(std::string_view key, Transform& transform) const;
  // Element by element; false and nothing changed when the read fails or the
  // lengths differ. Missing transforms in the list are skipped.
  bool loadTransformsInto(std::string_view key, const std::vector<Ref<Transform>>& into) const;

  // Deletes the file `name` (the extension may be left out) and its backup,
  // in order with the commits. False, logged, for a name that is not a file
  // of this folder.
  bool deleteFile(std::string_view name);

  // Copies: the values as they stand now (this frame's writes included) kept
  // in another file `name` of the folder, written like the save itself, in
  // order with its commits, atomically; the save is not touched.
  void saveCopy(std::string_view name);
  // On disk, or on its way there.
  bool hasCopy(std::string_view name) const;
  // The copy's values, or nothing with `why` said: missing, or damaged (the
  // damaged file is moved aside, never removed). Waits for pending writes.
  std::optional<SaveValues> readCopy(std::string_view name, std::string& why);
  // The copy's values take the save's place in memory, for the restore and
  // every read after it; the file on disk keeps the save until the next
  // write commits. False, nothing changed, when the copy cannot be read.
  bool adoptCopy(std::string_view name, std::string& why);

  // Hands the writes since the last commit to the writer as one snapshot.
  void commit();
  // Commits and waits until the disk has everything.
  void flush();

  // The faults met since the last call, oldest first. A failed write is also
  // a `save` trace event with what failed, at the end of the frame that
  // learns of it.
  std::vector<SaveFault> takeFaults();

  void endFrame(Run&) override;
  void shutdown(Run&) override;

  const std::filesystem::path& filePath() const { return file_.path(); }
  // Everything the store holds now, pending writes included (tools and tests).
  const SaveValues& values() const { return values_; }

 private:
  struct Job {
    std::filesystem::path target;
    // Null: delete the target.
    std::shared_ptr<const SaveValues> snapshot;
  };
  // Null when the key is missing or holds another type.
  template <class T>
  const T* find(std::string_view key) const;
  template <class T>
  std::optional<T> load(std::string_view key) const;
  void store(std::string_view key, SaveValue value);
  // folder_ / name + kExtension; empty for a name that is not a plain file name.
  std::filesystem::path fileNamed(std::string_view name) const;
  void enqueue(Job job);
  void runPending();
  // The writer's faults into `faults_`, and the failed writes not yet traced.
  void collectFaults();
  void traceFaults(Run& run);

  std::filesystem::path folder_;
  std::shared_ptr<FileOps> ops_;
  DurableFile file_;
  std::shared_ptr<Writer> writer_;
  Log* log_;
  SaveValues values_;
  bool dirty_ = false;

  std::mutex pendingMutex_;
  std::deque<Job> pending_;
  bool scheduled_ = false;
  // Written by the writer thread, under pendingMutex_.
  std::vector<SaveFault> writerFaults_;
  std::vector<SaveFault> faults_;
  std::vector<std::string> untraced_;
  // Copies written this run, so a second save in the frame sees the first.
  std::vector<std::filesystem::path> copies_;
};

}  // namespace qv
