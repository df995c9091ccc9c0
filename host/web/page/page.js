// The page around the game: picks the frame from the window and keeps the canvas on the window as
// it turns and resizes, caps the drawing buffer's pixel ratio, shows the loading progress, turns URL
// parameters into the game's options and the browser's back gesture into the back key, pauses the
// sound while the page is hidden, writes the store back when the page goes, shows the end view when
// the game ends, and registers the service worker that keeps the game for offline play.
(function () {
  'use strict';

  // The design's portrait shape, used when a desktop window is landscape.
  var PORTRAIT = 750 / 1334;
  // Drawing-buffer pixels per CSS pixel at most: ratio 3 costs 2.25 times the pixels of ratio 2 for
  // art made at about ratio 2, and phones' GPUs lose their frame rate on it.
  var MAX_PIXEL_RATIO = 2;
  // A miss's buzz: short enough to feel like a tap, not an alarm.
  var MISS_VIBRATION_MS = 40;

  var canvas = document.getElementById('canvas');
  var views = {
    loading: document.getElementById('loading'),
    turn: document.getElementById('turn'),
    end: document.getElementById('end'),
  };
  var loadingFill = document.getElementById('loading-fill');
  var loadingNote = document.getElementById('loading-note');
  var params = new URLSearchParams(window.location.search);

  function pixelRatio() {
    return Math.min(window.devicePixelRatio || 1, MAX_PIXEL_RATIO);
  }

  // A phone (coarse pointer, small screen) held sideways: the game waits for it to turn upright.
  function phoneSideways() {
    var w = window.innerWidth;
    var h = window.innerHeight;
    return w > h && Math.min(w, h) < 600 && window.matchMedia('(pointer: coarse)').matches;
  }

  // The canvas's box in CSS pixels: the whole window when it is portrait, a portrait box of the
  // design's shape inside a landscape desktop window, the upright window of a phone held sideways.
  function box() {
    var w = window.innerWidth;
    var h = window.innerHeight;
    if (phoneSideways()) {
      return { width: h, height: w };
    }
    if (w > h) {
      w = Math.min(w, h * PORTRAIT);
    }
    return { width: Math.max(1, Math.floor(w)), height: Math.max(1, Math.floor(h)) };
  }

  // The game's frame is the canvas's box in buffer pixels, at start and after every change of the
  // window.
  var start = box();
  var frame = { width: Math.round(start.width * pixelRatio()), height: Math.round(start.height * pixelRatio()) };

  var args = ['--frame', frame.width + 'x' + frame.height];
  var switches = { on: 'on', off: 'off', '1': 'on', '0': 'off', true: 'on', false: 'off', yes: 'on', no: 'off' };
  ['video', 'selfad'].forEach(function (name) {
    if (params.has(name)) {
      args.push('--' + name, switches[params.get(name).toLowerCase()] || params.get(name));
    }
  });
  if (params.has('seed')) {
    args.push('--seed', params.get('seed'));
  }
  // pack=NAME plays the level pack packaged under packs/NAME; only plain names, so the parameter
  // cannot point anywhere else.
  // Its pictures are not in the first download: they are fetched before main() (page/pre.js waits
  // for them), since the pack is proven at start.
  var packName = params.has('pack') && /^[A-Za-z0-9_-]+$/.test(params.get('pack')) ? params.get('pack') : null;
  if (packName) {
    args.push('--pack', '/assets/packs/' + packName);
  }

  // Loading progress: the module's code (fetched here, to count its bytes) and its data package
  // (counted by the loader), against the sizes in build.json.
  var progress = { wasm: 0, data: 0, sizes: null };
  function showProgress() {
    var s = progress.sizes;
    if (!s) {
      return;
    }
    var total = s['spotdiff.wasm'] + s['spotdiff.data'];
    var share = Math.min(1, (progress.wasm + progress.data) / total);
    loadingFill.style.width = Math.round(share * 100) + '%';
  }

  function audioContext() {
    var sdl = Module.SDL2;
    return sdl && sdl.audioContext;
  }

  var Module = {
    canvas: canvas,
    arguments: args,
    spotdiffBox: start,
    spotdiffPixelRatio: pixelRatio,
    print: function (text) {
      console.log(text);
    },
    printErr: function (text) {
      console.warn(text);
    },
    setStatus: function (text) {
      var m = /\((\d+)\/(\d+)\)/.exec(text || '');
      if (m) {
        progress.data = Number(m[1]);
        showProgress();
      }
    },
    instantiateWasm: function (imports, done) {
      fetch('spotdiff.wasm')
        .then(function (response) {
          if (!response.ok) {
            throw new Error('spotdiff.wasm: HTTP ' + response.status);
          }
          var reader = response.body.getReader();
          var parts = [];
          function next() {
            return reader.read().then(function (step) {
              if (step.done) {
                return new Blob(parts).arrayBuffer();
              }
              parts.push(step.value);
              progress.wasm += step.value.length;
              showProgress();
              return next();
            });
          }
          return next();
        })
        .then(function (bytes) {
          return WebAssembly.instantiate(bytes, imports);
        })
        .then(function (result) {
          done(result.instance, result.module);
        })
        .catch(function (e) {
          stopped(String(e));
        });
      return {};
    },
    spotdiffFirstFrame: function () {
      Module.spotdiffStarted = true;
      Module.firstFrameMs = performance.now();
      views.loading.hidden = true;
      sendSafeArea();
      keepFirstDownload();
      console.log('spotdiff: first frame ' + Math.round(Module.firstFrameMs) + ' ms after navigation');
    },
    spotdiffPastLoading: function () {
      Module.homeMs = performance.now();
      Module.spotdiffAssets.start();
      offerInstall();
    },
    spotdiffEnded: function () {
      Module.spotdiffEndedFlag = true;
      var ctx = audioContext();
      if (ctx) {
        ctx.suspend();
      }
      canvas.hidden = true;
      views.turn.hidden = true;
      views.end.hidden = false;
      // The entry the page added for the back gesture goes, so the browser's back leaves the page.
      if (backArmed) {
        window.history.back();
      }
    },
    // A level or relay is under way (true) or not: the screen is kept on meanwhile.
    spotdiffPlaying: function (on) {
      wake.wanted = on;
      keepAwake();
    },
    // The screen the game shows ("home", "over" for a relay's result with its `score`, or "").
    spotdiffScreen: function (screen, score) {
      var assets = Module.spotdiffAssets;
      strips.download.hidden = !(screen === 'home' && !assets.all && assets.done < assets.total);
      strips.share.hidden = !(screen === 'over' && navigator.share);
      strips.share.score = score;
    },
    spotdiffAllArrived: function () {
      strips.download.hidden = true;
    },
    spotdiffMissed: function () {
      if (navigator.vibrate) {
        navigator.vibrate(MISS_VIBRATION_MS);
      }
    },
    onAbort: function (what) {
      stopped(what);
    },
  };
  window.Module = Module;

  function stopped(what) {
    views.loading.hidden = false;
    loadingNote.textContent = 'The game stopped: ' + what;
  }

  var buildReady = fetch('build.json')
    .then(function (r) {
      return r.json();
    })
    .then(function (build) {
      progress.sizes = build.first;
      showProgress();
      Module.spotdiffAssets.setBuild(build);
      return build;
    })
    .catch(function (e) {
      console.warn('spotdiff: no build.json, so no late files (' + e + ')');
      return null;
    });
  if (packName) {
    Module.spotdiffBeforeMain = buildReady.then(function () {
      return Module.spotdiffAssets.pack(packName);
    });
  }

  // The CSS safe-area insets (notch, home indicator), read through a probe and sent in frame pixels
  // (the frame is the canvas's box in buffer pixels).
  function sendSafeArea() {
    var probe = document.body.appendChild(document.createElement('div'));
    probe.style.cssText = 'position:fixed;padding:env(safe-area-inset-top,0px) 0 env(safe-area-inset-bottom,0px)';
    var inset = getComputedStyle(probe), scale = pixelRatio();
    Module.ccall('spotdiff_web_safe_area', null, ['number', 'number'],
      [Math.round((parseFloat(inset.paddingTop) || 0) * scale), Math.round((parseFloat(inset.paddingBottom) || 0) * scale)]);
    probe.remove();
  }

  // The canvas takes the new box; the game follows it on its next frame (the frame becomes the box in
  // buffer pixels and the game lays itself out for that shape), with the insets of the new shape.
  function place() {
    var b = box();
    canvas.style.width = b.width + 'px';
    canvas.style.height = b.height + 'px';
    Module.spotdiffBox = b;
    views.turn.hidden = !phoneSideways() || !!Module.spotdiffEndedFlag;
    if (Module.spotdiffStarted && !Module.spotdiffEndedFlag) {
      sendSafeArea();
    }
  }
  place();
  window.addEventListener('resize', place);
  window.addEventListener('orientationchange', place);

  // The browser's back gesture: one extra history entry, put back each time it is used, so the
  // gesture stays on the page and reaches the game. Browsers only keep entries made after the
  // player has interacted, so it is armed on the first touch or key.
  // A reload stays on the entry a previous load added, so that one is used again.
  var backArmed = !!(window.history.state && window.history.state.spotdiff);
  function arm(event) {
    if (!backArmed && !Module.spotdiffEndedFlag) {
      backArmed = true;
      window.history.pushState({ spotdiff: true }, '');
    }
    // Sound may only start after a gesture.
    var ctx = audioContext();
    if (ctx && ctx.state === 'suspended' && !document.hidden && !Module.spotdiffEndedFlag) {
      ctx.resume();
    }
    // A touch in a browser tab asks for the whole screen, where the browser allows it.
    if (event.pointerType === 'touch' && params.get('fullscreen') !== 'off' && document.fullscreenEnabled &&
        !document.fullscreenElement && !window.matchMedia('(display-mode: standalone)').matches) {
      document.documentElement.requestFullscreen({ navigationUI: 'hide' }).then(function () {
        // In fullscreen a phone may keep the game upright whichever way it is held.
        if (screen.orientation && screen.orientation.lock) {
          return screen.orientation.lock('portrait');
        }
        return null;
      }).catch(function () {});
    }
  }
  window.addEventListener('pointerdown', arm, true);
  window.addEventListener('keydown', arm, true);
  // The back key under the wait view leaves the screen, as its back control does.
  window.addEventListener('keydown', function (event) {
    if ((event.key === 'Escape' || event.key === 'Backspace') && Module.spotdiffAssets.waiting()) {
      event.stopImmediatePropagation();
      event.preventDefault();
      if (!event.repeat) {
        Module.spotdiffAssets.leave();
      }
    }
  }, true);
  window.addEventListener('popstate', function () {
    if (Module.spotdiffStarted && !Module.spotdiffEndedFlag) {
      window.history.pushState({ spotdiff: true }, '');
      // Under the wait view the back key would open the exit dialog where it cannot be seen.
      if (Module.spotdiffAssets.waiting()) {
        Module.spotdiffAssets.leave();
      } else {
        Module.ccall('spotdiff_web_back', null, [], []);
      }
    }
  });

  // The screen wake lock while a level or relay is under way. The browser drops it when the page is
  // hidden; it is asked for again when the page is shown.
  var wake = { wanted: false, lock: null, asking: false };
  function keepAwake() {
    if (wake.wanted && !wake.lock && !wake.asking && navigator.wakeLock && document.visibilityState === 'visible') {
      wake.asking = true;
      navigator.wakeLock.request('screen').then(function (lock) {
        wake.asking = false;
        wake.lock = lock;
        lock.addEventListener('release', function () {
          if (wake.lock === lock) {
            wake.lock = null;
          }
        });
        keepAwake();
      }, function () {
        wake.asking = false;
      });
    } else if (!wake.wanted && wake.lock) {
      var lock = wake.lock;
      wake.lock = null;
      lock.release().catch(function () {});
    }
  }
  document.addEventListener('visibilitychange', keepAwake);
  Module.spotdiffWake = wake;

  // The strips over the home screen and the relay's result: every level's pictures fetched now, for a
  // player about to go offline; the relay's score shared through the phone's share sheet.
  var strips = { download: document.getElementById('download'), share: document.getElementById('share') };
  document.getElementById('download-go').addEventListener('click', function () {
    strips.download.hidden = true;
    Module.spotdiffAssets.fetchAll();
  });
  document.getElementById('share-go').addEventListener('click', function () {
    var score = strips.share.score || '0';
    navigator.share({
      title: 'spotdiff',
      text: 'I scored ' + score + ' in a spotdiff relay. Can you beat it?',
      url: window.location.origin + window.location.pathname,
    }).catch(function () {});
  });

  // Installing: where the browser offers it, an install strip once the home screen is up; on iOS,
  // which has no such offer, a one-line hint. Either goes at the player's next touch elsewhere.
  var installView = document.getElementById('install');
  var installPrompt = null;
  window.addEventListener('beforeinstallprompt', function (event) {
    event.preventDefault();
    installPrompt = event;
    offerInstall();
  });
  window.addEventListener('appinstalled', function () {
    installPrompt = null;
    installView.hidden = true;
  });
  var installOffered = false;
  function offerInstall() {
    if (installOffered || !Module.homeMs || window.matchMedia('(display-mode: standalone)').matches) {
      return;
    }
    var ios = /iPhone|iPad|iPod/.test(navigator.userAgent) && !navigator.standalone;
    if (!installPrompt && !ios) {
      return;
    }
    installOffered = true;
    document.getElementById('install-note').textContent =
      installPrompt ? 'Play it as an app' : 'To install: tap Share, then Add to Home Screen';
    document.getElementById('install-go').hidden = !installPrompt;
    installView.hidden = false;
  }
  document.getElementById('install-go').addEventListener('click', function () {
    installView.hidden = true;
    if (installPrompt) {
      installPrompt.prompt();
      installPrompt = null;
    }
  });
  window.addEventListener('pointerdown', function (event) {
    if (!installView.hidden && !installView.contains(event.target)) {
      installView.hidden = true;
    }
  }, true);

  // Hidden: the sound stops where it is and the store goes to IndexedDB, since a hidden page may be
  // closed without another word. Shown again: the sound goes on.
  var pausedByPage = false;
  function flush() {
    if (Module.spotdiffStarted && !Module.spotdiffEndedFlag) {
      Module.ccall('spotdiff_web_flush', null, [], []);
    }
  }
  document.addEventListener('visibilitychange', function () {
    var ctx = audioContext();
    if (document.visibilityState === 'hidden') {
      if (ctx && ctx.state === 'running') {
        pausedByPage = true;
        ctx.suspend();
      }
      flush();
    } else if (pausedByPage) {
      pausedByPage = false;
      if (ctx && !Module.spotdiffEndedFlag) {
        ctx.resume();
      }
    }
  });
  window.addEventListener('pagehide', flush);

  document.getElementById('again').addEventListener('click', function () {
    window.location.reload();
  });

  // At the first frame the whole first download has arrived: the page puts it in the build's cache
  // from the browser's HTTP cache (no second download), then registers the worker, whose install
  // finds everything there and takes over at once. A reload with no network then starts the game,
  // whether or not the worker controlled this page.
  function keepFirstDownload() {
    buildReady.then(function (build) {
      // A page a worker controls got its files from the worker's cache already.
      if (!build || !window.caches || !window.isSecureContext || navigator.serviceWorker.controller) {
        return null;
      }
      return caches.open('spotdiff-' + build.version).then(function (cache) {
        return Promise.all((build.shell || []).map(function (url) {
          return cache.match(url).then(function (hit) {
            return hit || fetch(url, { cache: 'force-cache' }).then(function (response) {
              return response.ok ? cache.put(url, response) : null;
            });
          });
        }));
      });
    }).catch(function (e) {
      console.warn('spotdiff: the first download is not kept for offline play (' + e + ')');
    }).then(registerWorker);
  }

  function registerWorker() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) {
      return;
    }
    navigator.serviceWorker.register('sw.js').then(watchUpdates, function (e) {
      console.warn('spotdiff: no offline play (' + e + ')');
    });
  }

  // A new build's worker waits (sw.js): the page offers a restart, and only the player's choice
  // lets it take over.
  var updateView = document.getElementById('update');
  function watchUpdates(registration) {
    if (!registration) {
      return;
    }
    function offer() {
      if (registration.waiting && navigator.serviceWorker.controller) {
        updateView.hidden = false;
      }
    }
    offer();
    registration.addEventListener('updatefound', function () {
      var worker = registration.installing;
      worker.addEventListener('statechange', offer);
    });
    // Asked again whenever the page comes back into view, since an installed game may stay open
    // for days.
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'visible') {
        registration.update().catch(function () {});
      }
    });
  }
  document.getElementById('update-restart').addEventListener('click', function () {
    navigator.serviceWorker.getRegistration().then(function (registration) {
      if (!registration || !registration.waiting) {
        window.location.reload();
        return;
      }
      navigator.serviceWorker.addEventListener('controllerchange', function () {
        window.location.reload();
      });
      registration.waiting.postMessage('spotdiff-restart');
    });
  });
})();
