#pragma once
// Storage for a run: the preferences store and the save store sharing one
// writer thread, and the log file.

#include <memory>

#include "platform/core/run.h"
#include "platform/storage/file_ops.h"
#include "platform/storage/preferences.h"
#include "platform/storage/save_store.h"
#include "platform/storage/user_folders.h"

namespace qv {

struct StorageOptions {
  // Null: the real file system.
  std::shared_ptr<FileOps> fileOps;
  bool logFile = true;
};

struct Storage {
  Preferences& preferences;
  SaveStore& saves;
};

// Adds both stores to the run (found later with run.system<SaveStore>() and
// run.system<Preferences>()); leaving the run waits for their pending writes.
Storage installStorage(Run& run, const UserFolders& folders, StorageOptions options = {});

}  // namespace qv
