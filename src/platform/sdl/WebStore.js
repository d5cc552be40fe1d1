// The key-value store's folder in IndexedDB: read before main() runs, saved after every write.
// Without IndexedDB (a private window may refuse it) the game plays on with what it has in memory.
Module["preRun"] = [].concat(Module["preRun"] || []);
Module["preRun"].push(function () {
  var dir = "/dibo-data";
  var store = (Module["diboStore"] = { ready: false, busy: false, again: false, saves: 0, error: "" });
  store.save = function () {
    if (!store.ready) return;
    if (store.busy) {
      store.again = true;
      return;
    }
    store.busy = true;
    FS.syncfs(false, function (err) {
      store.busy = false;
      if (err) store.error = String(err);
      else store.saves++;
      if (store.again) {
        store.again = false;
        store.save();
      }
    });
  };
  FS.mkdir(dir);
  try {
    FS.mount(IDBFS, {}, dir);
  } catch (e) {
    store.error = String(e);
    return;
  }
  addRunDependency("dibo-store");
  FS.syncfs(true, function (err) {
    if (err) store.error = String(err);
    store.ready = true;
    removeRunDependency("dibo-store");
  });
});
