// The page's memory as the relay memory run reads it.
//
// Figures, each read after a forced garbage collection, at the run's start and after each minute:
// the wasm memory (it only grows, so the figure after is also the peak), the JS heap in use (the
// Performance domain's JSHeapUsedSize), the resident set and the private dirty bytes (what Chromium
// counts as a process's footprint) of the page's renderer process and of the GPU process (which
// holds the WebGL textures; SwiftShader here), read from /proc by the process ids the SystemInfo
// domain gives, and the late files the page has written into the module's file system.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const h = require('./harness.js');

const mb = (bytes) => (bytes / 1048576).toFixed(1);

function procKb(pid, file, key) {
  try {
    const m = fs.readFileSync('/proc/' + pid + '/' + file, 'utf8').match(new RegExp('^' + key + ':\\s+(\\d+) kB', 'm'));
    return m ? Number(m[1]) * 1024 : null;
  } catch {
    return null;
  }
}

class Probe {
  constructor(page, browserSession) {
    this.page = page;
    this.browserSession = browserSession;
  }

  async open() {
    this.session = await this.page.context().newCDPSession(this.page);
    await this.session.send('Performance.enable');
  }

  // The late files the page has written into the module's file system so far (held there as
  // array buffers, outside the JS heap figure): count and bytes.
  async lateWritten() {
    const late = JSON.parse(fs.readFileSync(path.join(h.pageDir, 'build.json'), 'utf8')).late;
    const there = await this.page.evaluate(
      (paths) => paths.map((p) => Module.FS.analyzePath('/assets/' + p).exists), late.map((f) => f.path));
    const written = late.filter((f, i) => there[i]);
    return { files: written.length, bytes: written.reduce((n, f) => n + f.size, 0) };
  }

  // The page's renderer (of the few renderers Chromium keeps, the busy one: the game draws every
  // frame, the others idle) and the GPU process.
  async processes() {
    const all = (await this.browserSession.send('SystemInfo.getProcessInfo')).processInfo;
    const renderers = all.filter((p) => p.type === 'renderer').sort((a, b) => b.cpuTime - a.cpuTime);
    return { renderer: renderers[0], gpu: all.find((p) => p.type === 'GPU') };
  }

  async sample() {
    await this.session.send('HeapProfiler.collectGarbage');
    const { metrics: list } = await this.session.send('Performance.getMetrics');
    const metrics = Object.fromEntries(list.map((m) => [m.name, m.value]));
    const wasm = await this.page.evaluate(() => Module.HEAP8.buffer.byteLength);
    const s = { wasm, jsUsed: metrics.JSHeapUsedSize, jsTotal: metrics.JSHeapTotalSize, late: await this.lateWritten() };
    for (const [kind, p] of Object.entries(await this.processes())) {
      if (p) {
        s[kind] = { pid: p.id, rss: procKb(p.id, 'status', 'VmRSS'),
          private: procKb(p.id, 'smaps_rollup', 'Private_Dirty') };
      }
    }
    return s;
  }
}

function describe(s) {
  const proc = (p) => (p ? 'RSS ' + mb(p.rss) + ' MB, private ' + mb(p.private) + ' MB' : 'n/a');
  return 'wasm memory ' + mb(s.wasm) + ' MB; JS heap used ' + mb(s.jsUsed) + ' MB (of ' + mb(s.jsTotal) + ' MB); ' +
    'renderer ' + proc(s.renderer) + '; GPU process ' + proc(s.gpu) + '; late files written ' + s.late.files + ', ' +
    mb(s.late.bytes) + ' MB';
}

// Before, after and the peak of the samples, in MB, and the growth over the run and from the first
// minute's sample on (by then the page has fetched every late file).
function report(before, after, samples) {
  const figures = [
    ['wasm memory', (s) => s.wasm],
    ['JS heap used', (s) => s.jsUsed],
    ['renderer RSS', (s) => s.renderer && s.renderer.rss],
    ['renderer private', (s) => s.renderer && s.renderer.private],
    ['GPU process RSS', (s) => s.gpu && s.gpu.rss],
    ['GPU process private', (s) => s.gpu && s.gpu.private],
    ['late files written', (s) => s.late.bytes],
  ];
  const col = (v, w) => String(v).padStart(w);
  console.log('MB'.padEnd(20) + col('run start', 11) + col('minute 1', 10) + col('after', 9) + col('peak', 9) +
    col('growth', 9) + col('from minute 1', 15));
  for (const [name, f] of figures) {
    const peak = Math.max(...samples.map((s) => f(s) || 0));
    console.log(name.padEnd(20) + col(mb(f(before)), 11) + col(mb(f(samples[0])), 10) + col(mb(f(after)), 9) +
      col(mb(peak), 9) + col(mb(f(after) - f(before)), 9) + col(mb(f(after) - f(samples[0])), 15));
  }
}

module.exports = { Probe, describe, report };
