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
// The figures, at the run's start and after each minute, are page-memory.js's.
'use strict';

const h = require('./harness.js');
const { Probe, describe, report } = require('./page-memory.js');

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
