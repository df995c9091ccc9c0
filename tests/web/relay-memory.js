// A relay run in the web build for a number of minutes, played as the native relay memory benchmark
// plays it, with the page's memory read before and after. Not a test: it prints figures.
//
//   node relay-memory.js [MINUTES]     (default 10; scripts/web-memory builds the page first)
//   SPOTDIFF_WEB_VIDEO=off             no rewarded video: each time-up ends the run, and "again" starts
//                                      the next
//
// The player reads each pair's differences from the packaged level table and taps them on the top
// picture 0.3 s apart, makes a wrong touch on every fourth pair and passes every sixth after one
// find; at time-up it takes the relive (the rewarded video plays itself out) and, when the run is
// over, presses "again". Interstitials are closed with a tap.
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

const minutes = Number(process.argv[2] || 10);
const TAP_MS = 300;
// A pair that has not rotated this long after its last action is passed.
const STUCK_MS = 5000;

// The little of node:test's context the harness asks for, so this runs as a plain script.
function context() {
  const closers = [];
  return {
    after: (f) => closers.push(f),
    diagnostic: (m) => console.log('  ' + m),
    close: async () => {
      for (const f of closers.reverse()) {
        await f();
      }
    },
  };
}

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

// The rewarded video: an overlay like the interstitial's, that closes itself.
const videoOverlay = (tree) =>
  (tree.children || []).find((c) => c.kind === 'panel' && (c.children || []).some((g) => g.image === 'ad_video.png'));

// A node lies in the window when its centre does.
function onScreen(node, view) {
  if (!node || !node.visible) {
    return false;
  }
  const c = h.centre(node);
  return c.x > 0 && c.x < view.design[0] && c.y > 0 && c.y < view.design[1];
}

// A point of the picture outside the tolerance square of every difference.
function missPoint(diffs) {
  for (let y = -230; y <= 230; y += 10) {
    for (let x = -250; x <= 250; x += 10) {
      if (diffs.every((d) => Math.abs(x - d.x) >= 50 || Math.abs(y - d.y) >= 50)) {
        return { x, y };
      }
    }
  }
  throw new Error('no clear point');
}

// The window point over level-table position `p` of the picture sprite `picture` (590 x 550 pixels,
// positions from its centre, y up).
const onPicture = (picture, p) => {
  const r = picture.world;
  return { x: r[0] + ((p.x + 295) * r[2]) / 590, y: r[1] + ((p.y + 275) * r[3]) / 550 };
};

async function levelTable(page) {
  const table = JSON.parse(await page.evaluate(() => Module.FS.readFile('/assets/level/LevelPos.json', { encoding: 'utf8' })));
  const byPic = new Map();
  for (const r of table) {
    const diffs = [];
    for (let i = 1; i <= 8; ++i) {
      if (r['pos' + i + '_x'] !== 1000) {
        diffs.push({ x: r['pos' + i + '_x'], y: r['pos' + i + '_y'] });
      }
    }
    if (!byPic.has(r.pic_id)) {
      byPic.set(r.pic_id, diffs);
    }
  }
  return byPic;
}

const picId = (picture) => Number((picture.image.match(/(\d+)a?\.jpg$/) || [])[1]);

async function clickNode(game, node) {
  const c = h.centre(node);
  await game.clickAt(c.x, c.y);
}

// What the player has done so far and where it is in the pair on screen.
function newPlayer() {
  return {
    counts: { pairs: 0, finds: 0, wrong: 0, passes: 0, relives: 0, again: 0, ads: 0, stuckPasses: 0 },
    seen: new Set(),
    plan: [], // actions left for the pair on screen
    shownImage: null,
    waiting: false, // all actions done, waiting for the next pair
    lastAction: Date.now(),
  };
}

// Plays until `endAt`, carrying on from `state`.
async function play(page, game, table, endAt, t, state) {
  const { counts, seen } = state;
  let { plan, shownImage, waiting, lastAction } = state;
  while (Date.now() < endAt) {
    const tree = await game.tree();
    const view = await game.view();
    const relay = h.find(tree, ['GameLayer2']);
    if (h.adOverlay(tree)) {
      ++counts.ads;
      await h.dismissAd(game, t);
      continue;
    }
    if (videoOverlay(tree) || (await page.locator('#wait').isVisible())) {
      await page.waitForTimeout(200);
      continue;
    }
    const over = h.find(tree, ['OverLayer']);
    if (onScreen(over, view)) {
      const again = h.find(over, ['btn_again']);
      if (onScreen(again, view)) {
        ++counts.again;
        await clickNode(game, again);
        await game.until('the over panel gone', (tr, v) => !onScreen(h.find(tr, ['OverLayer']), v));
        plan = [];
        waiting = false;
        shownImage = null;
      }
      await page.waitForTimeout(200);
      continue;
    }
    const timeUp = h.find(relay, ['panel_over']);
    if (onScreen(timeUp, view)) {
      const relive = h.find(timeUp, ['btn_addtime']);
      if (onScreen(relive, view)) {
        ++counts.relives;
        await clickNode(game, relive);
        await game.until('the relive taken',
          (tr, v) => videoOverlay(tr) || !onScreen(h.find(tr, ['GameLayer2', 'panel_over']), v));
      }
      await page.waitForTimeout(300);
      continue;
    }
    const top = h.pictureIn(h.find(relay, ['box_top']));
    if (!top || !onScreen(relay, view)) {
      await page.waitForTimeout(100);
      continue;
    }
    const fresh = h.marks(top) === 0 && (waiting || top.image !== shownImage);
    if (fresh || shownImage === null) {
      const id = picId(top);
      const diffs = table.get(id) || [];
      ++counts.pairs;
      seen.add(id);
      shownImage = top.image;
      waiting = false;
      plan = [];
      if (counts.pairs % 4 === 0 && diffs.length) {
        plan.push({ tap: missPoint(diffs), kind: 'wrong' });
      }
      for (const [i, d] of diffs.entries()) {
        if (counts.pairs % 6 === 0 && i === 1) {
          plan.push({ pass: true, kind: 'passes' });
          break;
        }
        plan.push({ tap: d, kind: 'finds' });
      }
    }
    if (plan.length) {
      const a = plan.shift();
      if (a.pass) {
        const pass = h.find(relay, ['btn_pass']);
        if (pass) {
          await clickNode(game, pass);
        }
      } else {
        const at = onPicture(top, a.tap);
        await game.touch(at.x, at.y);
      }
      ++counts[a.kind];
      waiting = plan.length === 0;
      lastAction = Date.now();
      await page.waitForTimeout(TAP_MS);
      continue;
    }
    if (Date.now() - lastAction > STUCK_MS) {
      // A tap that did not land leaves the pair unsolved; pass it so the run goes on.
      const pass = h.find(relay, ['btn_pass']);
      if (pass) {
        ++counts.stuckPasses;
        await clickNode(game, pass);
      }
      lastAction = Date.now();
    }
    await page.waitForTimeout(100);
  }
  Object.assign(state, { plan, shownImage, waiting, lastAction });
}

async function main() {
  const t = context();
  try {
    const { browser, url } = await h.launch(t);
    const page = await (await browser.newContext({ ...h.PHONE, serviceWorkers: 'block' })).newPage();
    const problems = h.watchProblems(page);
    const game = new h.Game(page);
    const probe = new Probe(page, await browser.newBrowserCDPSession());
    await probe.open();
    try {
      await page.goto(url + '?seed=11' + (process.env.SPOTDIFF_WEB_VIDEO ? '&video=' + process.env.SPOTDIFF_WEB_VIDEO : ''));
      await game.shown('HomeLayer/panel_home/btn_level');
      const home = await probe.sample();
      console.log('home screen:       ' + describe(home));
      const table = await levelTable(page);
      await game.click('btn_relay');
      await h.dismissAd(game, t);
      await game.click('btn_challenge');
      await game.until('the first relay pair', (tree) => h.pictureIn(h.find(tree, ['GameLayer2', 'box_top'])));
      const before = await probe.sample();
      console.log('relay run started: ' + describe(before));
      const start = Date.now();
      const samples = [];
      const player = newPlayer();
      for (let m = 1; m <= minutes; ++m) {
        await play(page, game, table, start + m * 60000, t, player);
        const s = await probe.sample();
        samples.push(s);
        console.log('  minute ' + m + ': ' + player.counts.pairs + ' pairs, ' + player.seen.size + ' distinct; ' +
          describe(s));
      }
      const counts = { ...player.counts, distinct: player.seen.size };
      const after = samples[samples.length - 1];
      console.log('counts: ' + JSON.stringify(counts));
      report(before, after, samples);
      if (before.renderer && after.renderer && before.renderer.pid !== after.renderer.pid) {
        console.log('the busy renderer changed (pid ' + before.renderer.pid + ' -> ' + after.renderer.pid +
          '): its figures do not compare');
      }
      if (problems.length) {
        console.log('page problems:\n  ' + problems.join('\n  '));
        process.exitCode = 1;
      }
    } catch (e) {
      await h.keepFailure(page, game, 'relay-memory');
      throw e;
    }
  } finally {
    await t.close();
  }
}

main().catch((e) => {
  console.error(e);
  process.exitCode = 1;
});
