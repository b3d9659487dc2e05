/*
 * Answers reads from a map in memory and sends changes to disk through a shared writer. A set that
 * changes a value copies the whole map into a pending slot, and the posted job writes whatever
 * copy is newest when it runs. The mutex guards that slot alone; the job never touches the map
 * itself. What the job reports goes to the writer and reaches the log at endFrame or flush.
 */
#include "platform/storage/preferences.h"

#include <cstring>

#include "platform/storage/detail/sealed_json.h"

namespace qv {

namespace {
// Bitwise, so a NaN set twice is one write and -0 differs from 0.
bool sameValue(const PreferenceValue& a, const PreferenceValue& b) {
  // With equal indexes, the std::get below cannot throw.
  if (a.index() != b.index())
    return false;
  if (const float* fa = std::get_if<float>(&a)) {
    float fb = std::get<float>(b);
    return std::memcmp(fa, &fb, sizeof fb) == 0;
  }
  return a == b;
}
}  // namespace

Preferences::Preferences(std::shared_ptr<FileOps> ops, const std::filesystem::path& folder,
                         std::shared_ptr<Writer> writer, Log& log)
    : file_(std::move(ops), folder / kFileName, "preferences",
            [](std::string_view text) { return decodePreferences(text).error; }),
      writer_(std::move(writer)),
      log_(&log) {
  // Reports go straight to the log here; those of a posted job go through the writer. If nothing
  // can be read or decoded, the map stays empty and reads give their fallbacks.
  auto report = [this](LogLevel level, std::string text) { log_->write(level, text); };
  if (auto text = file_.read(report)) {
    if (auto decoded = decodePreferences(*text); decoded.values)
      values_ = std::move(*decoded.values);
  }
}

Preferences::~Preferences() {
  // Posted jobs hold `this`, so they must finish before the members go.
  writer_->wait();
}

template <class T>
const T* Preferences::find(std::string_view key, const char* type) const {
  auto it = values_.find(key);
  if (it == values_.end())
    return nullptr;
  // A missing key is silent, but a key of another type is logged. The pointer leads into the map,
  // so the getters copy the value at once.
  const T* v = std::get_if<T>(&it->second);
  if (!v)
    log_->errorOnce(
        "preferences type " + std::string(key),
        "preferences: \"" + std::string(key) + "\" is not " + type + "; reading the default");
  return v;
}

std::int32_t Preferences::getInt(std::string_view key, std::int32_t fallback) const {
  const auto* v = find<std::int32_t>(key, "an int");
  return v ? *v : fallback;
}

float Preferences::getFloat(std::string_view key, float fallback) const {
  const auto* v = find<float>(key, "a float");
  return v ? *v : fallback;
}

std::string Preferences::getString(std::string_view key, std::string_view fallback) const {
  const auto* v = find<std::string>(key, "a string");
  return v ? *v : std::string(fallback);
}

void Preferences::setInt(std::string_view key, std::int32_t value) {
  set(key, value);
}

void Preferences::setFloat(std::string_view key, float value) {
  set(key, value);
}

void Preferences::setString(std::string_view key, std::string_view value) {
  if (!isValidUtf8(value)) {
    log_->errorOnce(
        "preferences utf8 value " + std::string(key),
        "preferences: the value for \"" + std::string(key) + "\" is not UTF-8 text; not stored");
    return;
  }
  set(key, std::string(value));
}

void Preferences::set(std::string_view key, PreferenceValue value) {
  if (!isValidUtf8(key)) {
    log_->errorOnce("preferences utf8 key", "preferences: a key is not UTF-8 text; not stored");
    return;
  }
  auto it = values_.find(key);
  if (it != values_.end() && sameValue(it->second, value))
    return;  // a slider held still must not rewrite the file every frame
  values_.insert_or_assign(std::string(key), std::move(value));
  std::lock_guard lock(pendingMutex_);
  // A full slot means a job is already on its way: three quick sets post one job, which writes the
  // third map.
  bool queued = pending_.has_value();
  pending_ = values_;
  if (!queued)
    writer_->post([this] { writeLatest(); });
}

void Preferences::writeLatest() {
  PreferenceValues values;
  {
    // Emptying the slot under the lock lets a set that comes during the write post a new job.
    // Encoding and writing happen outside the lock, so they do not hold that set up.
    std::lock_guard lock(pendingMutex_);
    values = std::move(*pending_);
    pending_.reset();
  }
  file_.replace(encodePreferences(values),
                [this](LogLevel level, std::string text) { writer_->report(level, text); });
}

void Preferences::flush() {
  // Waiting first lets the drain pick up what the last jobs reported.
  writer_->wait();
  writer_->drainTo(*log_);
}

void Preferences::endFrame(Run&) {
  writer_->drainTo(*log_);
}

void Preferences::shutdown(Run&) {
  flush();
}

}  // namespace qv
