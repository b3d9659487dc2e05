/*
 * Asks Emscripten's file system to copy its files out through FS.syncfs. A worker thread keeps a
 * PendingSync on its stack, passes its address to the page and sleeps until the exported callback
 * fills it in; the main browser thread starts the copy and returns without a result. Outside
 * Emscripten the call does nothing and succeeds.
 */
#include "platform/storage/browser_storage.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>
#include <emscripten/threading.h>

#include <condition_variable>
#include <mutex>

namespace {

struct PendingSync {
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  bool failed = false;
};

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void qvBrowserStorageSynced(PendingSync* pending, int failed) {
  if (!pending)
    return;
  std::lock_guard lock(pending->mutex);
  pending->finished = true;
  pending->failed = failed != 0;
  // Notified under the lock: `pending` lives on the waiter's stack, and the waiter cannot return
  // until the lock is released.
  pending->done.notify_all();
}

namespace qv {

std::error_code syncBrowserStorage() {
  if (emscripten_is_main_browser_thread()) {
    MAIN_THREAD_ASYNC_EM_ASM({ FS.syncfs(false, function(err){}); });
    return {};
  }
  PendingSync pending;
  MAIN_THREAD_ASYNC_EM_ASM(
      {
        FS.syncfs(
            false, function(err) {
              if (err)
                console.error("storage: the browser's storage refused the files: " + err);
              _qvBrowserStorageSynced($0, err ? 1 : 0);
            });
      },
      &pending);
  std::unique_lock lock(pending.mutex);
  pending.done.wait(lock, [&] { return pending.finished; });
  return pending.failed ? std::make_error_code(std::errc::io_error) : std::error_code{};
}

}  // namespace qv

#else

namespace qv {

std::error_code syncBrowserStorage() {
  return {};
}

}  // namespace qv

#endif
