// The page around the game: picks the frame from the window, keeps the canvas fitted, turns URL
// parameters into the game's options, turns the browser's back gesture into the back key, and
// reports loading and the end of the game.
(function () {
  'use strict';

  // The design's portrait shape, used when the window itself is landscape.
  var PORTRAIT = 750 / 1334;
  var MAX_PIXEL_RATIO = 2;

  var canvas = document.getElementById('canvas');
  var status = document.getElementById('status');
  var params = new URLSearchParams(window.location.search);

  function viewport() {
    return { width: window.innerWidth, height: window.innerHeight };
  }

  // The largest box of shape `aspect` (width / height) inside the window, in CSS pixels.
  function fit(aspect) {
    var v = viewport();
    var w = Math.min(v.width, v.height * aspect);
    return { width: Math.max(1, Math.floor(w)), height: Math.max(1, Math.floor(w / aspect)) };
  }

  // The frame is the whole window when it is portrait, else a portrait box of the design's shape.
  var v = viewport();
  var aspect = v.width <= v.height ? v.width / v.height : PORTRAIT;
  var ratio = Math.min(window.devicePixelRatio || 1, MAX_PIXEL_RATIO);
  var box = fit(aspect);
  var frame = { width: Math.round(box.width * ratio), height: Math.round(box.height * ratio) };

  function place(b) {
    canvas.style.width = b.width + 'px';
    canvas.style.height = b.height + 'px';
    Module.spotdiffBox = b;
  }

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
  if (params.has('pack') && /^[A-Za-z0-9_-]+$/.test(params.get('pack'))) {
    args.push('--pack', '/assets/packs/' + params.get('pack'));
  }

  function show(text) {
    status.textContent = text;
    status.hidden = !text;
  }

  var Module = {
    canvas: canvas,
    arguments: args,
    spotdiffBox: box,
    print: function (text) {
      console.log(text);
    },
    printErr: function (text) {
      console.warn(text);
    },
    setStatus: function (text) {
      if (!Module.spotdiffStarted) {
        show(text ? 'Loading… ' + text.replace(/^Downloading data\.\.\. /, '') : '');
      }
    },
    spotdiffFirstFrame: function () {
      Module.spotdiffStarted = true;
      Module.firstFrameMs = performance.now();
      show('');
      // The CSS safe-area insets (notch, home indicator), read through a probe and sent in frame pixels.
      var probe = document.body.appendChild(document.createElement('div'));
      probe.style.cssText = 'position:fixed;padding:env(safe-area-inset-top,0px) 0 env(safe-area-inset-bottom,0px)';
      var inset = getComputedStyle(probe), scale = frame.height / Module.spotdiffBox.height;
      Module.ccall('spotdiff_web_safe_area', null, ['number', 'number'],
        [Math.round((parseFloat(inset.paddingTop) || 0) * scale), Math.round((parseFloat(inset.paddingBottom) || 0) * scale)]);
      probe.remove();
      console.log('spotdiff: first frame ' + Math.round(Module.firstFrameMs) + ' ms after navigation');
    },
    spotdiffEnded: function () {
      Module.spotdiffEndedFlag = true;
      show('The game has ended. Reload the page to play again.');
      if (backArmed) {
        window.history.back();
      }
    },
    onAbort: function (what) {
      show('The game stopped: ' + what);
    },
  };
  window.Module = Module;
  place(box);

  window.addEventListener('resize', function () {
    place(fit(frame.width / frame.height));
  });

  // The browser's back gesture: one extra history entry, put back each time it is used, so the
  // gesture stays on the page and reaches the game. Browsers only keep entries made after the
  // player has interacted, so it is armed on the first touch or key.
  var backArmed = false;
  function arm() {
    if (!backArmed) {
      backArmed = true;
      window.history.pushState({ spotdiff: true }, '');
    }
    // Sound may only start after a gesture.
    var sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') {
      sdl.audioContext.resume();
    }
  }
  ['pointerdown', 'keydown', 'touchend'].forEach(function (type) {
    window.addEventListener(type, arm, true);
  });
  window.addEventListener('popstate', function () {
    if (Module.spotdiffStarted && !Module.spotdiffEndedFlag) {
      window.history.pushState({ spotdiff: true }, '');
      Module.ccall('spotdiff_web_back', null, [], []);
    }
  });
})();
