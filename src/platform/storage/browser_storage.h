#pragma once
// In a browser the files live in memory and reach the page's lasting
// storage (IndexedDB, mounted at the data folder before the game starts)
// only when synced; a folder flush is where a durable write asks for that.

#include <system_error>

namespace qv {

// Copies the files to the browser's lasting storage. Off the page's main
// thread it waits for the copy and reports its failure; on it, it only
// starts the copy (the main thread cannot wait for the page). Elsewhere a
// no-op.
std::error_code syncBrowserStorage();

}  // namespace qv
