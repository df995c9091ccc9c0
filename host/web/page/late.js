// The late files: what the first download leaves out (the difference pictures, the ad placards, the
// music), listed in build.json in the order they are wanted. Once the home screen is up they are
// fetched in the background, a few at a time, and written into the module's asset folder, where the
// game finds them. A file the game asks for first (WebAssetHost) jumps the queue; while the game
// shows a node waiting for one, the page covers it with the wait view and fetches at once, even
// before the home screen. A failed fetch is tried again a little later.
//
// Each fetched file is also kept for offline play: the service worker stores what passes through
// it; before a worker controls the page, the page stores the file in the build's cache itself.
(function () {
  'use strict';

  var PARALLEL = 3;
  var RETRY_MS = 3000;

  var files = [];
  var byName = {};
  var queue = [];
  var active = 0;
  var started = false;
  var covering = false;
  var version = null;
  var waitView = document.getElementById('wait');
  var waitFill = document.getElementById('wait-fill');
  var waitNote = document.getElementById('wait-note');

  var late = {
    // Files written so far, and all of them; the browser test reads these.
    done: 0,
    total: 0,
    failures: 0,
    // build.json's content arrived: the list, and the version whose cache keeps the files.
    setBuild: function (build) {
      version = build.version;
      files = build.late.map(function (f) {
        var entry = { path: f.path, url: 'assets/' + f.path + '?h=' + f.hash, size: f.size,
                      name: f.path.split('/').pop(), state: 'queued', wanted: false };
        byName[entry.name] = entry;
        return entry;
      });
      late.total = files.length;
      queue = files.slice();
      pump();
    },
    // The home screen is up: background fetching may begin.
    start: function () {
      started = true;
      pump();
    },
    // Whether a node waiting for a late file is on the game's screen.
    covering: function (on) {
      covering = on;
      showWait();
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

  function wanted() {
    return files.filter(function (f) {
      return f.wanted && f.state !== 'done';
    });
  }

  function showWait() {
    var open = covering ? wanted() : [];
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
    // Before the home screen only what the game shows is fetched.
    while (active < PARALLEL && queue.length && (started || (covering && queue[0].wanted))) {
      load(queue.shift());
    }
  }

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

  function load(entry) {
    active++;
    entry.state = 'loading';
    var url = entry.url;
    var sawWorker = controlled();
    fetch(url)
      .then(function (response) {
        if (!response.ok) {
          throw new Error(url + ': HTTP ' + response.status);
        }
        var copy = response.clone();
        return read(response, entry).then(function (bytes) {
          return keep(url, copy, sawWorker).then(function () {
            return bytes;
          });
        });
      })
      .then(function (bytes) {
        var file = '/assets/' + entry.path;
        Module.FS.mkdirTree(file.slice(0, file.lastIndexOf('/')));
        Module.FS.writeFile(file, bytes);
        entry.state = 'done';
        entry.failed = false;
        late.done++;
        arrived(entry.name);
      })
      .catch(function () {
        // Offline or a failed server: the file goes back in line after a pause.
        late.failures++;
        entry.state = 'queued';
        entry.failed = true;
        setTimeout(function () {
          if (entry.wanted) {
            queue.unshift(entry);
          } else {
            queue.push(entry);
          }
          pump();
        }, RETRY_MS);
      })
      .then(function () {
        active--;
        showWait();
        pump();
      });
  }
})();
