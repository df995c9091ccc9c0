// Runs inside the module before it starts: the sound output. SDL's audio driver takes the audio
// context in Module.SDL2.audioContext when there is one, asks it for a script processor and mixes
// into that processor's output buffers on the main thread whenever it fires. The page makes that
// context before main() and, where the browser has AudioWorklet, answers SDL with a feeder of the
// same shape instead: the feeder runs SDL's mixing on the main thread and posts each mixed block to
// an AudioWorkletNode (audio-worklet.js), which plays them with about LEAD_SECONDS queued and asks
// for more as it goes. Where AudioWorklet is missing or its module fails to load, SDL gets the
// context's own script processor. Module.spotdiffSound tells which output is in use (`output`:
// 'worklet', 'script-processor' or 'none'), the frames mixed (`sent`) and, for the worklet, the
// frames played and heard (not silent) and the gaps.
Module.spotdiffSound = { output: 'none', sent: 0, played: 0, heard: 0, underruns: 0 };

Module.preRun = Module.preRun || [];
if (typeof Module.preRun === 'function') {
  Module.preRun = [Module.preRun];
}
Module.preRun.push(function () {
  var Context = typeof AudioContext !== 'undefined' ? AudioContext : typeof webkitAudioContext !== 'undefined' ? webkitAudioContext : null;
  if (!Context) {
    return;
  }
  var ctx = new Context();
  Module.SDL2 = Module.SDL2 || {};
  Module.SDL2.audioContext = ctx;
  // The module loads while the game does; a failure is dealt with when SDL opens its output.
  var ready = null;
  if (ctx.audioWorklet && typeof AudioWorkletNode !== 'undefined') {
    ready = ctx.audioWorklet.addModule('audio-worklet.js');
    ready.catch(function () {});
  }
  ctx.createScriptProcessor = function (frames, inputs, channels) {
    return spotdiffFeeder(ctx, ready || Promise.reject(new Error('no AudioWorklet in this browser')), frames, channels);
  };
});

// Queued sound ahead of what plays: enough to ride over most of the main thread's long tasks (a
// level's pictures decoding, the late files landing), short enough that an effect follows its tap.
// In the headless test browser, level 1 opening with its music on gives about 13 gaps at 0.1 s, 2
// at 0.15 s and 1 at 0.2 s.
var LEAD_SECONDS = 0.15;

// What SDL takes for its script processor: `onaudioprocess` (set by SDL), `connect` and
// `disconnect`. Blocks of `frames` frames of `channels` channels go to the worklet node once its
// module has loaded; if that fails, a real script processor takes SDL's handler over.
function spotdiffFeeder(ctx, ready, frames, channels) {
  var stats = Module.spotdiffSound;
  var lead = Math.ceil(LEAD_SECONDS * ctx.sampleRate);
  var feeder = { onaudioprocess: null, node: null, destination: null, closed: false };

  function fill() {
    while (!feeder.closed && stats.sent - stats.played < lead) {
      var data = [];
      for (var c = 0; c < channels; ++c) {
        data.push(new Float32Array(frames));
      }
      var buffer = {
        numberOfChannels: channels,
        length: frames,
        sampleRate: ctx.sampleRate,
        getChannelData: function (c) {
          return data[c];
        },
      };
      if (feeder.onaudioprocess) {
        feeder.onaudioprocess({ outputBuffer: buffer });
      }
      feeder.node.port.postMessage(data, data.map(function (d) {
        return d.buffer;
      }));
      stats.sent += frames;
    }
  }

  function start(node) {
    feeder.node = node;
    if (feeder.destination) {
      node.connect(feeder.destination);
    }
  }

  feeder.connect = function (destination) {
    feeder.destination = destination;
    if (feeder.node) {
      feeder.node.connect(destination);
    }
  };
  feeder.disconnect = function () {
    feeder.closed = true;
    if (feeder.node) {
      if (feeder.node.port) {
        feeder.node.port.postMessage('stop');
      }
      feeder.node.disconnect();
    }
  };

  // A failure to load the module or to make the node falls back; a failure while playing is not
  // caught here, so it shows as the page error it is.
  ready
    .then(function () {
      return new AudioWorkletNode(ctx, 'spotdiff-output', { numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [channels] });
    })
    .then(
      function (node) {
        if (feeder.closed) {
          node.port.postMessage('stop');
          return;
        }
        node.onprocessorerror = function () {
          console.error('spotdiff: the sound output stopped (the worklet failed)');
        };
        node.port.onmessage = function (e) {
          stats.played = e.data.played;
          stats.heard = e.data.heard;
          stats.underruns = e.data.underruns;
          fill();
        };
        start(node);
        stats.output = 'worklet';
        fill();
      },
      function (e) {
        console.log('spotdiff: sound through a script processor (' + e + ')');
        if (feeder.closed) {
          return;
        }
        var node = Object.getPrototypeOf(ctx).createScriptProcessor.call(ctx, frames, 0, channels);
        node.onaudioprocess = function (event) {
          if (feeder.onaudioprocess) {
            feeder.onaudioprocess(event);
          }
          stats.sent += frames;
        };
        start(node);
        stats.output = 'script-processor';
      });
  return feeder;
}
