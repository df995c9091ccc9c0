// The late files: what the first download leaves out (the difference pictures, the ad placards, the
// music), listed in build.json in the order they are wanted. Once the home screen is up they are
// fetched in the background, a few at a time, and written into the module's asset folder, where the
// game finds them. A file the game asks for first (WebAssetHost) jumps the queue; while the game
// shows a node waiting for one, the page covers it with the wait view and fetches at once, even
// before the home screen. While fetches fail (offline, a failing server) one file at a time is tried
// again after a pause that doubles up to a minute; the browser's "online" event tries at once.
//
// Each fetched file is also kept for offline play: the service worker stores what passes through
// it; before a worker controls the page, the page stores the file in the build's cache itself.
(function () {
  'use strict';

  var PARALLEL = 3;
  var RETRY_FIRST_MS = 2000;
  var RETRY_MOST_MS = 60000;

  var files = [];
  var byName = {};
  var queue = [];
  var active = 0;
  var started = false;
  var covering = false;
  var version = null;
  var packs = {};
  // While the network fails: the pause before the next try, and whether that try is due.
  var retryMs = 0;
  var retryTimer = null;
  var waitView = document.getElementById('wait');
  var waitFill = document.getElementById('wait-fill');
  var waitNote = document.getElementById('wait-note');

  var leaving = false;

  var late = {
    // Files written so far, and all of them; the browser test reads these.
    done: 0,
    total: 0,
    failures: 0,
    // build.json's content arrived: the list, and the version whose cache keeps the files.
    setBuild: function (build) {
      version = build.version;
      files = build.late.map(function (f) {
        var entry = { path: f.path, url: f.url, size: f.size, name: f.path.split('/').pop(), state: 'queued',
                      wanted: false };
        byName[entry.name] = entry;
        return entry;
      });
      packs = build.packs || {};
      late.total = files.length;
      queue = files.slice();
      pump();
    },
    // Fetches the files of the level pack `name` that the first download left out; settles with
    // those that arrived, [{path, bytes}], for writeAll() (a pack missing some is refused by its
    // checker).
    pack: function (name) {
      var list = (packs[name] || []).slice();
      var got = [];
      function next() {
        var f = list.shift();
        if (!f) {
          return Promise.resolve();
        }
        return fetchBytes(f.url, {}).then(function (bytes) {
          got.push({ path: f.path, bytes: bytes });
        }, function (e) {
          console.warn('spotdiff: level pack file ' + f.path + ' did not arrive (' + e + ')');
        }).then(next);
      }
      return Promise.all([next(), next(), next()]).then(function () {
        return got;
      });
    },
    writeAll: function (list) {
      list.forEach(function (f) {
        write(f.path, f.bytes);
      });
    },
    // The home screen is up: background fetching may begin.
    start: function () {
      started = true;
      pump();
    },
    // Whether a node waiting for a late file is on the game's screen.
    covering: function (on) {
      covering = on;
      leaving = leaving && on;
      showWait();
      pump();
    },
    // Whether the wait view is up.
    waiting: function () {
      return !waitView.hidden;
    },
    // The player leaves the screen the wait view covers: the game goes home.
    leave: function () {
      leaving = true;
      showWait();
      Module.ccall('spotdiff_web_leave', null, [], []);
    },
    // Set once the player asked for every file at once.
    all: false,
    // Every late file now, twice as many at a time, even before the home screen.
    fetchAll: function () {
      late.all = true;
      started = true;
      pump();
    },
    // The game asks for `name` now (a bare file name).
    want: function (name) {
      var entry = byName[name];
      if (!entry || entry.state === 'done') {
        setTimeout(function () {
          arrived(name);
        }, 0);
        return;
      }
      entry.wanted = true;
      var at = queue.indexOf(entry);
      if (at > 0) {
        queue.splice(at, 1);
        queue.unshift(entry);
      }
      showWait();
      pump();
    },
  };
  Module.spotdiffAssets = late;
  document.getElementById('wait-back').addEventListener('click', late.leave);

  function wanted() {
    return files.filter(function (f) {
      return f.wanted && f.state !== 'done';
    });
  }

  function showWait() {
    var open = covering && !leaving ? wanted() : [];
    waitView.hidden = open.length === 0;
    if (open.length) {
      var failed = open.some(function (f) {
        return f.failed;
      });
      waitNote.textContent = failed ? 'Waiting for the network…' : 'Loading the pictures…';
      var got = open.reduce(function (n, f) {
        return n + (f.got || 0);
      }, 0);
      var all = open.reduce(function (n, f) {
        return n + f.size;
      }, 0);
      waitFill.style.width = Math.round((100 * got) / Math.max(1, all)) + '%';
    }
  }

  function arrived(name) {
    Module.ccall('spotdiff_web_asset_arrived', null, ['string'], [name]);
  }

  function pump() {
    // Before the home screen only what the game shows is fetched; while the network fails, only the
    // one try that is due.
    var most = retryMs ? 1 : late.all ? 2 * PARALLEL : PARALLEL;
    while (active < most && !retryTimer && queue.length && (started || (covering && queue[0].wanted))) {
      load(queue.shift());
    }
  }

  function failing() {
    retryMs = Math.min(RETRY_MOST_MS, retryMs ? retryMs * 2 : RETRY_FIRST_MS);
    if (!retryTimer) {
      retryTimer = setTimeout(retryNow, retryMs);
    }
  }

  function retryNow() {
    clearTimeout(retryTimer);
    retryTimer = null;
    pump();
  }
  window.addEventListener('online', function () {
    if (retryTimer) {
      retryNow();
    }
  });

  function controlled() {
    return !!(navigator.serviceWorker && navigator.serviceWorker.controller);
  }

  // Stores a response the worker did not see: a fetch that began before a worker controlled the page
  // went straight to the network, even when one took over while it ran.
  function keep(url, response, sawWorker) {
    if (!version || !window.caches || sawWorker) {
      return Promise.resolve();
    }
    return caches.open('spotdiff-' + version).then(function (cache) {
      return cache.put(url, response);
    }).catch(function () {});
  }

  function read(response, entry) {
    if (!response.body || !response.body.getReader) {
      return response.arrayBuffer().then(function (b) {
        return new Uint8Array(b);
      });
    }
    var reader = response.body.getReader();
    var parts = [];
    entry.got = 0;
    function next() {
      return reader.read().then(function (step) {
        if (step.done) {
          var out = new Uint8Array(entry.got);
          var at = 0;
          parts.forEach(function (p) {
            out.set(p, at);
            at += p.length;
          });
          return out;
        }
        parts.push(step.value);
        entry.got += step.value.length;
        if (entry.wanted) {
          showWait();
        }
        return next();
      });
    }
    return next();
  }

  // The bytes at `url`, kept in the build's cache when the worker did not see the fetch.
  function fetchBytes(url, entry) {
    var sawWorker = controlled();
    return fetch(url).then(function (response) {
      if (!response.ok) {
        throw new Error(url + ': HTTP ' + response.status);
      }
      var copy = response.clone();
      return read(response, entry).then(function (bytes) {
        return keep(url, copy, sawWorker).then(function () {
          return bytes;
        });
      });
    });
  }

  function write(path, bytes) {
    var file = '/assets/' + path;
    Module.FS.mkdirTree(file.slice(0, file.lastIndexOf('/')));
    Module.FS.writeFile(file, bytes);
  }

  function load(entry) {
    active++;
    entry.state = 'loading';
    fetchBytes(entry.url, entry)
      .then(function (bytes) {
        write(entry.path, bytes);
        entry.state = 'done';
        entry.failed = false;
        retryMs = 0;
        late.done++;
        arrived(entry.name);
        if (late.done === late.total && Module.spotdiffAllArrived) {
          Module.spotdiffAllArrived();
        }
      })
      .catch(function () {
        // Offline or a failed server: the file goes back in line, and the queue waits.
        late.failures++;
        entry.state = 'queued';
        entry.failed = true;
        if (entry.wanted) {
          queue.unshift(entry);
        } else {
          queue.push(entry);
        }
        failing();
      })
      .then(function () {
        active--;
        showWait();
        pump();
      });
  }
})();
