/*
 * Sets up a run's storage: opens the log file if asked, then adds the preferences and save
 * systems, which share one writer and one set of file operations.
 */
#include "platform/storage/storage.h"

#include "platform/storage/log_file.h"

namespace qv {

Storage installStorage(Run& run, const UserFolders& folders, StorageOptions options) {
  auto ops = options.fileOps ? options.fileOps : std::make_shared<PosixFileOps>();
  if (options.logFile) {
    std::string error;
    // A log file that can't be opened costs only a warning; both stores are still added.
    if (!openLogFile(run.log(), *ops, folders.state, error))
      run.log().warning("log file: " + error);
  }
  auto writer = std::make_shared<Writer>();
  auto& preferences =
      run.addSystem(std::make_unique<Preferences>(ops, folders.config, writer, run.log()));
  auto& saves = run.addSystem(std::make_unique<SaveStore>(ops, folders.data, writer, run.log()));
  return {preferences, saves};
}

}  // namespace qv
