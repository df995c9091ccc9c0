// Runs inside the module before it starts: the player's store folder is an IDBFS mount, filled from
// IndexedDB before main() runs, and written back whenever the host asks (after a frame that wrote
// the store). A failed load or save is logged and the game goes on.
Module.spotdiffStore = {
  syncs: 0,
  failures: 0,
  busy: false,
  again: false,
  // Writes the mount back to IndexedDB; a call while one is running makes one more run after it.
  sync: function () {
    var store = Module.spotdiffStore;
    if (store.busy) {
      store.again = true;
      return;
    }
    store.busy = true;
    FS.syncfs(false, function (err) {
      store.busy = false;
      if (err) {
        store.failures++;
        console.error('spotdiff: saving progress to IndexedDB failed: ' + err);
      } else {
        store.syncs++;
      }
      if (store.again) {
        store.again = false;
        store.sync();
      }
    });
  },
};

Module.preRun = Module.preRun || [];
if (typeof Module.preRun === 'function') {
  Module.preRun = [Module.preRun];
}
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('spotdiff-store');
  FS.syncfs(true, function (err) {
    if (err) {
      console.error('spotdiff: cannot read saved progress from IndexedDB (' + err + '); starting fresh');
    }
    removeRunDependency('spotdiff-store');
  });
});
