// The sound output's audio-thread half: plays the mixed sample blocks the page posts (one
// Float32Array per channel, in order) from a queue, and reports back after each block it finishes
// and at each gap, so the page tops the queue up. A gap (the queue ran dry: the page's main thread
// was busy) plays silence.
'use strict';

// Samples quieter than this count as silence in the `heard` figure.
const QUIET = 1e-4;

class SpotdiffOutput extends AudioWorkletProcessor {
  constructor() {
    super();
    this.blocks = [];
    this.offset = 0;
    this.stopped = false;
    // Frames played, frames of them with sound in them, and render quanta that ran short.
    this.played = 0;
    this.heard = 0;
    this.underruns = 0;
    this.dry = false;
    this.port.onmessage = (e) => {
      if (e.data === 'stop') {
        this.stopped = true;
      } else {
        this.blocks.push(e.data);
      }
    };
  }

  process(inputs, outputs) {
    const out = outputs[0];
    const want = out[0].length;
    let done = 0;
    let finished = false;
    while (done < want && this.blocks.length > 0) {
      const block = this.blocks[0];
      const take = Math.min(want - done, block[0].length - this.offset);
      let loud = false;
      for (let c = 0; c < out.length; ++c) {
        const part = block[Math.min(c, block.length - 1)].subarray(this.offset, this.offset + take);
        out[c].set(part, done);
        for (let i = 0; i < take && !loud; ++i) {
          loud = Math.abs(part[i]) > QUIET;
        }
      }
      if (loud) {
        this.heard += take;
      }
      done += take;
      this.offset += take;
      if (this.offset === block[0].length) {
        this.blocks.shift();
        this.offset = 0;
        finished = true;
      }
    }
    this.played += done;
    // The rest of the quantum stays silent (outputs start zeroed). A run of short quanta is one gap.
    const dry = done < want;
    if (dry && !this.dry) {
      this.underruns++;
    }
    if (finished || (dry && !this.dry)) {
      this.port.postMessage({ played: this.played, heard: this.heard, underruns: this.underruns });
    }
    this.dry = dry;
    return !this.stopped;
  }
}

registerProcessor('spotdiff-output', SpotdiffOutput);
