// Runs inside the module before it starts: the player's store folder is an IDBFS mount, filled from
// IndexedDB before main() runs, and written back whenever the host asks (after a frame that wrote
// the store).
//
// Tabs of the same page share the IndexedDB: a write-back holds the Web Lock "spotdiff-store", and
// when IndexedDB holds a copy of the store that another tab wrote, the host merges it first
// (StoreSync), so no tab writes its stale copy over another's progress.
//
// A failed load or save never stops the game: it is logged, `failing` is set (the host shows the
// game's save notice) and the save is tried again after a pause that doubles up to a minute, until
// it works; the game keeps every value in memory meanwhile. Without IndexedDB the folder is a plain
// memory folder and `failing` stays set.
Module.spotdiffStore = {
  syncs: 0,
  failures: 0,
  failing: false,
  busy: false,
  again: false,
  // The store file's time stamp as this tab last wrote or loaded it: IndexedDB holding another one
  // means another tab wrote it since.
  stamp: null,
  file: null,
  retryMs: 0,
  retryTimer: null,
  // Writes the mount back to IndexedDB; a call while one is running makes one more run after it.
  sync: function (file) {
    var store = Module.spotdiffStore;
    store.file = file || store.file;
    if (store.busy) {
      store.again = true;
      return;
    }
    if (!store.idb) {
      store.failing = true;
      return;
    }
    store.busy = true;
    clearTimeout(store.retryTimer);
    store.retryTimer = null;
    withLock(function (release) {
      writeBack(store.file, function (err) {
        release();
        store.busy = false;
        if (err) {
          store.failures++;
          store.failing = true;
          console.warn('spotdiff: saving progress to IndexedDB failed: ' + err);
          store.retryMs = Math.min(60000, store.retryMs ? store.retryMs * 2 : 2000);
          store.retryTimer = setTimeout(store.sync, store.retryMs);
        } else {
          store.syncs++;
          store.failing = false;
          store.retryMs = 0;
        }
        if (store.again) {
          store.again = false;
          store.sync();
        }
      });
    });
  },
};

function withLock(body) {
  if (navigator.locks && navigator.locks.request) {
    navigator.locks.request('spotdiff-store', function () {
      return new Promise(function (resolve) {
        body(resolve);
      });
    }).catch(function (e) {
      console.warn('spotdiff: no store lock (' + e + ')');
    });
  } else {
    body(function () {});
  }
}

// The store file as IndexedDB holds it now: its entry ({timestamp, contents}) or null.
function remoteEntry(file, done) {
  IDBFS.getDB('/data', function (err, db) {
    if (err) {
      return done(err);
    }
    try {
      var request = db.transaction([IDBFS.DB_STORE_NAME], 'readonly').objectStore(IDBFS.DB_STORE_NAME).get(file);
      request.onsuccess = function () {
        done(null, request.result || null);
      };
      request.onerror = function () {
        done(request.error);
      };
    } catch (e) {
      done(e);
    }
  });
}

function localStamp(file) {
  try {
    return FS.stat(file).mtime.getTime();
  } catch (e) {
    return null;
  }
}

function writeBack(file, done) {
  var store = Module.spotdiffStore;
  remoteEntry(file, function (err, entry) {
    if (err) {
      return done(err);
    }
    var other = '';
    if (entry && entry.contents && entry.timestamp.getTime() !== store.stamp) {
      other = '/tmp/spotdiff-other-store.sqlite';
      FS.writeFile(other, entry.contents);
    }
    try {
      Module.ccall('spotdiff_web_store_before_write', null, ['string'], [other]);
    } finally {
      if (other) {
        FS.unlink(other);
      }
    }
    // Only a write that reached IndexedDB moves what this tab counts as its own last copy.
    var stamp = localStamp(file);
    FS.syncfs(false, function (err) {
      if (!err) {
        store.stamp = stamp;
        Module.ccall('spotdiff_web_store_written', null, [], []);
      }
      done(err);
    });
  });
}

Module.preRun = Module.preRun || [];
if (typeof Module.preRun === 'function') {
  Module.preRun = [Module.preRun];
}
Module.preRun.push(function () {
  var store = Module.spotdiffStore;
  FS.mkdir('/data');
  store.idb = typeof indexedDB !== 'undefined' && !!indexedDB;
  if (!store.idb) {
    console.warn('spotdiff: this browser has no IndexedDB; progress lasts only while the page is open');
    store.failing = true;
  } else {
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('spotdiff-store');
    FS.syncfs(true, function (err) {
      if (err) {
        console.warn('spotdiff: cannot read saved progress from IndexedDB (' + err + '); starting fresh');
        store.failing = true;
      }
      store.stamp = localStamp('/data/UserDefault.sqlite');
      removeRunDependency('spotdiff-store');
    });
  }
  // Asks the browser not to evict the store under storage pressure; it may say no.
  if (navigator.storage && navigator.storage.persist) {
    navigator.storage.persist().then(function (granted) {
      store.persisted = granted;
    }, function () {});
  }
  // A level pack's pictures, which the page fetches while the module loads.
  if (Module.spotdiffBeforeMain) {
    addRunDependency('spotdiff-pack');
    Module.spotdiffBeforeMain.then(function (files) {
      Module.spotdiffAssets.writeAll(files);
      removeRunDependency('spotdiff-pack');
    });
  }
});
