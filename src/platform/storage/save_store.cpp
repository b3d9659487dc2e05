/*
 * Holds the save's values in memory and writes them out through a shared writer. Stores change the
 * map and mark it dirty; commit, run at each frame's end, queues a snapshot, and runPending later
 * encodes and writes it. Copies and deletes go through the same queue, so they keep their order
 * with the saves. The mutex guards the queue, its scheduled flag and the writer's faults, while
 * the map and the other fault lists are left to the calling side. Write faults travel from the job
 * to collectFaults, and from there to takeFaults and the trace.
 */
#include "platform/storage/save_store.h"

#include <algorithm>

#include "platform/core/run.h"
#include "platform/storage/detail/sealed_json.h"

namespace qv {

namespace {
// Takes local values, the same ones applyRecord sets.
TransformRecord recordOf(const Transform& t) {
  return {t.localPosition(), t.localRotation(), t.localScale()};
}

StorageValidate validateSave() {
  return [](std::string_view text) { return decodeSave(text).error; };
}
}  // namespace

void applyRecord(const TransformRecord& r, Transform& t) {
  t.setLocalPosition(r.localPosition);
  t.setLocalRotation(r.localRotation);
  t.setLocalScale(r.localScale);
}

// `ops` is copied into ops_ and moved into file_. Members are initialised in declaration order, so
// ops_ must be declared before file_ or it would receive an empty pointer.
SaveStore::SaveStore(std::shared_ptr<FileOps> ops, const std::filesystem::path& folder,
                     std::shared_ptr<Writer> writer, Log& log)
    : folder_(folder),
      ops_(ops),
      file_(std::move(ops), folder / (std::string(kDefaultName) + std::string(kExtension)),
            "save file", validateSave()),
      writer_(std::move(writer)),
      log_(&log) {
  auto report = [this](LogLevel level, std::string text) { log_->write(level, text); };
  DurableFile::ReadOutcome met;
  std::optional<std::string> text = file_.read(report, &met);
  if (text) {
    if (auto decoded = decodeSave(*text); decoded.values)
      values_ = std::move(*decoded.values);
  }
  // Damage with text in hand means the backup was read; damage without it means both are lost. A
  // missing save that was never damaged is no fault.
  if (met.damaged)
    faults_.push_back({text ? SaveFault::Kind::BackupRead : SaveFault::Kind::Lost,
                       text ? "the save was damaged; its backup is read"
                            : "the save and its backup are damaged"});
}

SaveStore::~SaveStore() {
  // Queues the last changes, then waits, because the posted job uses this object.
  commit();
  writer_->wait();
}

// ---------------------------------------------------------------- writes

void SaveStore::store(std::string_view key, SaveValue value) {
  if (!isValidUtf8(key)) {
    log_->errorOnce("save utf8 key", "save file: a key is not UTF-8 text; not stored");
    return;
  }
  // Changes memory only; the disk follows at the next commit. An equal value marks the save dirty
  // too.
  values_.insert_or_assign(std::string(key), std::move(value));
  dirty_ = true;
}

void SaveStore::saveInt(std::string_view key, std::int32_t value) {
  store(key, value);
}

void SaveStore::saveInts(std::string_view key, std::vector<std::int32_t> values) {
  store(key, std::move(values));
}

void SaveStore::saveBools(std::string_view key, std::vector<bool> values) {
  store(key, std::move(values));
}

void SaveStore::saveTransform(std::string_view key, const TransformRecord& record) {
  store(key, record);
}

void SaveStore::saveTransform(std::string_view key, const Transform& transform) {
  store(key, recordOf(transform));
}

void SaveStore::saveTransforms(std::string_view key, std::vector<TransformRecord> records) {
  store(key, std::move(records));
}

void SaveStore::saveTransforms(std::string_view key,
                               const std::vector<Ref<Transform>>& transforms) {
  std::vector<TransformRecord> records;
  records.reserve(transforms.size());
  // An empty reference is stored as a default record, so later entries keep their index and the
  // list its length, which loadTransformsInto compares.
  for (const auto& t : transforms)
    records.push_back(t ? recordOf(*t) : TransformRecord{});
  store(key, std::move(records));
}

// ---------------------------------------------------------------- reads

template <class T>
const T* SaveStore::find(std::string_view key) const {
  auto it = values_.find(key);
  // A value of another type reads just like a missing key, without a log line.
  return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

template <class T>
std::optional<T> SaveStore::load(std::string_view key) const {
  // Gives a copy, so later stores do not affect what the caller holds.
  if (const T* v = find<T>(key))
    return *v;
  return std::nullopt;
}

std::optional<std::int32_t> SaveStore::loadInt(std::string_view key) const {
  return load<std::int32_t>(key);
}

std::optional<std::vector<std::int32_t>> SaveStore::loadInts(std::string_view key) const {
  return load<std::vector<std::int32_t>>(key);
}

std::optional<std::vector<bool>> SaveStore::loadBools(std::string_view key) const {
  return load<std::vector<bool>>(key);
}

std::optional<TransformRecord> SaveStore::loadTransform(std::string_view key) const {
  return load<TransformRecord>(key);
}

std::optional<std::vector<TransformRecord>> SaveStore::loadTransforms(std::string_view key) const {
  return load<std::vector<TransformRecord>>(key);
}

bool SaveStore::loadTransformInto(std::string_view key, Transform& transform) const {
  const auto* r = find<TransformRecord>(key);
  if (!r)
    return false;
  applyRecord(*r, transform);
  return true;
}

bool SaveStore::loadTransformsInto(std::string_view key,
                                   const std::vector<Ref<Transform>>& into) const {
  const auto* records = find<std::vector<TransformRecord>>(key);
  if (!records)
    return false;
  // A different length means the records may no longer match their transforms: 3 stored for a list
  // of 4 loads none of them.
  if (records->size() != into.size()) {
    log_->errorOnce("save length " + std::string(key),
                    "save file: \"" + std::string(key) + "\" holds " +
                        std::to_string(records->size()) + " transforms, the list has " +
                        std::to_string(into.size()) + "; nothing loaded");
    return false;
  }
  for (std::size_t i = 0; i < into.size(); ++i) {
    // An empty reference is skipped together with its record, so the rest still line up.
    if (Transform* t = into[i].get())
      applyRecord((*records)[i], *t);
  }
  return true;
}

// ---------------------------------------------------------------- commits

std::filesystem::path SaveStore::fileNamed(std::string_view name) const {
  // Gives an empty path for a name that is not a plain file name; callers test for that. A
  // separator could lead out of the folder, and a zero byte would cut the name short in a C call.
  // The extension is added only if the name does not end with it already.
  std::string file(name);
  bool plain = !file.empty() && file != "." && file != ".." &&
               file.find('/') == std::string::npos && file.find('\0') == std::string::npos;
  if (!plain)
    return {};
  if (!file.ends_with(kExtension))
    file += kExtension;
  return folder_ / file;
}

bool SaveStore::deleteFile(std::string_view name) {
  std::filesystem::path target = fileNamed(name);
  if (target.empty()) {
    log_->error("save store: cannot delete \"" + std::string(name) + "\": not a file name");
    return false;
  }
  // Deleting the main save empties the map as well; otherwise the next commit could bring the file
  // back.
  if (target == file_.path()) {
    // Writes of this frame made before the delete go with the file.
    values_.clear();
    dirty_ = false;
  } else {
    // Another file's delete leaves the save alone, so this frame's changes are queued ahead of it.
    commit();
  }
  // A job without a snapshot is a delete.
  enqueue({target, nullptr});
  return true;
}

void SaveStore::saveCopy(std::string_view name) {
  std::filesystem::path target = fileNamed(name);
  // The main file is no valid target, since a copy must not stand in for the save itself.
  if (target.empty() || target == file_.path()) {
    log_->error("save store: cannot copy the save to \"" + std::string(name) + "\"");
    return;
  }
  // The main save is queued first, then the copy with the same values.
  commit();
  // Remembered so that hasCopy can say yes while the file is still waiting to be written.
  if (std::find(copies_.begin(), copies_.end(), target) == copies_.end())
    copies_.push_back(target);
  // The job owns its own copy of the map, so stores made after this call do not get into it.
  enqueue({target, std::make_shared<const SaveValues>(values_)});
}

bool SaveStore::hasCopy(std::string_view name) const {
  std::filesystem::path target = fileNamed(name);
  if (target.empty())
    return false;
  return std::find(copies_.begin(), copies_.end(), target) != copies_.end() || ops_->exists(target);
}

std::optional<SaveValues> SaveStore::readCopy(std::string_view name, std::string& why) {
  std::filesystem::path target = fileNamed(name);
  if (target.empty() || target == file_.path()) {
    why = "not a copy's name";
    return std::nullopt;
  }
  // The writer may be replacing this very file.
  writer_->wait();
  // Passes on the writer's earlier messages before the read below adds its own.
  writer_->drainTo(*log_);
  std::string met;
  auto report = [this, &met](LogLevel level, std::string text) {
    // Keeps the first message of at least warning level to explain a failure in `why`; the log
    // still gets them all.
    if (level >= LogLevel::Warning && met.empty())
      met = text;
    log_->write(level, text);
  };
  DurableFile copy(ops_, target, "save copy", validateSave());
  DurableFile::ReadOutcome outcome;
  std::optional<std::string> text = copy.read(report, &outcome);
  // The file no longer counts as a copy made by this run, so hasCopy goes by what is on disk.
  if (outcome.damaged)
    std::erase(copies_, target);
  if (!text) {
    why = outcome.damaged ? "damaged, moved aside: " + met : "missing";
    return std::nullopt;
  }
  DecodedSave decoded = decodeSave(*text);
  if (!decoded.values) {
    why = decoded.error;
    return std::nullopt;
  }
  return std::move(decoded.values);
}

bool SaveStore::adoptCopy(std::string_view name, std::string& why) {
  // On failure the current values and the dirty flag stay as they were.
  std::optional<SaveValues> copy = readCopy(name, why);
  if (!copy)
    return false;
  // Writes of this frame not yet committed were for the save being left.
  values_ = std::move(*copy);
  // The adopted values reach the main file with the first commit after another store.
  dirty_ = false;
  return true;
}

// However many stores a frame makes, they become one snapshot. With nothing changed, no job is
// queued.
void SaveStore::commit() {
  if (!dirty_)
    return;
  dirty_ = false;
  enqueue({file_.path(), std::make_shared<const SaveValues>(values_)});
}

// Only the last job in the queue can be replaced. Saving, deleting and saving the same file
// therefore stays three jobs in that order, and a copy between two saves is not overtaken.
void SaveStore::enqueue(Job job) {
  std::lock_guard lock(pendingMutex_);
  // A snapshot not yet taken by the writer is whole on its own: a newer one
  // for the same file replaces it.
  if (job.snapshot && !pending_.empty() && pending_.back().snapshot &&
      pending_.back().target == job.target)
    pending_.back() = std::move(job);
  else
    pending_.push_back(std::move(job));
  // One run takes the whole queue, so a second post is not needed until that run has cleared the
  // flag.
  if (!scheduled_) {
    scheduled_ = true;
    writer_->post([this] { runPending(); });
  }
}

void SaveStore::runPending() {
  std::deque<Job> jobs;
  {
    std::lock_guard lock(pendingMutex_);
    // Taking the queue and clearing the flag under one lock means a job added later posts a new
    // run and is not stranded. The file work then happens without the lock.
    jobs.swap(pending_);
    scheduled_ = false;
  }
  auto report = [this](LogLevel level, std::string text) { writer_->report(level, text); };
  for (const Job& job : jobs) {
    // The main file goes through the long-lived file_; other targets get a DurableFile just for
    // the job.
    if (job.target == file_.path()) {
      if (!job.snapshot) {
        file_.remove(report);
      } else if (std::error_code ec = file_.replace(encodeSave(*job.snapshot), report)) {
        // The lock was released above, so it is taken again to hand the fault to collectFaults.
        std::lock_guard lock(pendingMutex_);
        writerFaults_.push_back({ec == std::errc::no_space_on_device ? SaveFault::Kind::DiskFull
                                                                     : SaveFault::Kind::WriteFailed,
                                 ec.message()});
      }
    } else if (job.snapshot) {
      DurableFile(ops_, job.target, "save copy", validateSave())
          .replace(encodeSave(*job.snapshot), report);
    } else {
      DurableFile(ops_, job.target, "save file", validateSave()).remove(report);
    }
  }
}

// The order matters: the changes must be queued before the wait, and the wait must end before
// messages and faults are gathered. Tracing needs a Run, so it is left to endFrame and shutdown.
void SaveStore::flush() {
  commit();
  writer_->wait();
  writer_->drainTo(*log_);
  collectFaults();
}

std::vector<SaveFault> SaveStore::takeFaults() {
  std::vector<SaveFault> out;
  // The swap empties the list, so a fault is handed out once.
  out.swap(faults_);
  return out;
}

void SaveStore::collectFaults() {
  std::vector<SaveFault> met;
  {
    std::lock_guard lock(pendingMutex_);
    // Held just for the swap, so the writer is not kept waiting while the faults are sorted.
    met.swap(writerFaults_);
  }
  for (SaveFault& f : met) {
    // The text is copied before the fault is moved away on the next line.
    untraced_.push_back(f.detail);
    faults_.push_back(std::move(f));
  }
}

void SaveStore::traceFaults(Run& run) {
  for (const std::string& why : untraced_)
    run.trace().emit("save", {{"failed", why}});
  // Cleared so that the next frame does not emit the same failures again.
  untraced_.clear();
}

void SaveStore::endFrame(Run& run) {
  // Does not wait for the writer, so a failure of this frame's write may show up in a later frame.
  commit();
  writer_->drainTo(*log_);
  collectFaults();
  traceFaults(run);
}

void SaveStore::shutdown(Run& run) {
  // Waits for the writer, so faults from the last write are still traced.
  flush();
  traceFaults(run);
}

}  // namespace qv
