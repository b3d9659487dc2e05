#pragma once
// The preferences store: settings and progress markers that outlive the save
// file. Every set goes to the writer at once as a whole new file; the frame
// does not wait for it, leaving the run does.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/log.h"
#include "platform/core/system.h"
#include "platform/storage/durable_file.h"
#include "platform/storage/file_ops.h"
#include "platform/storage/preferences_format.h"
#include "platform/storage/writer.h"

namespace qv {

class Preferences : public System {
 public:
  static constexpr std::string_view kFileName = "preferences.json";

  // Reads the file in `folder` now; a damaged one is moved aside and reads as empty.
  Preferences(std::shared_ptr<FileOps> ops, const std::filesystem::path& folder,
              std::shared_ptr<Writer> writer, Log& log);
  ~Preferences() override;

  // A key never written, or holding another type, reads as `fallback`.
  std::int32_t getInt(std::string_view key, std::int32_t fallback) const;
  float getFloat(std::string_view key, float fallback) const;
  std::string getString(std::string_view key, std::string_view fallback) const;

  void setInt(std::string_view key, std::int32_t value);
  void setFloat(std::string_view key, float value);
  void setString(std::string_view key, std::string_view value);

  // Waits until every set so far is on the disk.
  void flush();

  void endFrame(Run&) override;
  void shutdown(Run&) override;

  const std::filesystem::path& filePath() const { return file_.path(); }

 private:
  template <class T>
  const T* find(std::string_view key, const char* type) const;
  void set(std::string_view key, PreferenceValue value);
  void writeLatest();

  DurableFile file_;
  std::shared_ptr<Writer> writer_;
  Log* log_;
  PreferenceValues values_;

  std::mutex pendingMutex_;
  // The newest values not yet taken by the writer; sets in between replace it.
  std::optional<PreferenceValues> pending_;
};

}  // namespace qv
