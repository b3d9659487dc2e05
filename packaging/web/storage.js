// Saves and settings live in the browser's IndexedDB, mounted at /save and
// read back before the game starts; the game syncs it after every durable
// write (platform/storage/browser_storage.cpp).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  Module.addRunDependency('quorvale-storage');
  FS.syncfs(true, function (err) {
    if (err)
      console.error('storage: the saved files could not be read back: ' + err);
    Module.removeRunDependency('quorvale-storage');
  });
});
