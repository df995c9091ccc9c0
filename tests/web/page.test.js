// The web build played as a phone plays it: the page loads, the home screen comes up, level 1 opens
// (its pictures held back by the test at first: the page's wait view covers the level until they
// land), a touch on a difference (at its position in the packaged level table) marks it, the mark is
// still there after a reload, read back from IndexedDB, and the rest of the level's finds solve it.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const h = require('./harness.js');

test('a find in level 1 is marked, survives a reload, and the level is solved', async (t) => {
  const { browser, url } = await h.launch(t);
  // Without the service worker every picture request is the page's own, so the test can hold it.
  const context = await browser.newContext({ ...h.PHONE, serviceWorkers: 'block' });
  const page = await context.newPage();
  // Level 1's pair: the first pictures of the page's late list.
  const build = JSON.parse(fs.readFileSync(path.join(h.pageDir, 'build.json'), 'utf8'));
  const pair = build.late.filter((f) => f.path.startsWith('pic/')).slice(0, 2).map((f) => f.url);
  const held = [];
  let holding = true;
  await page.route((u) => u.pathname.startsWith('/assets/pic/'), (route) => {
    const mine = pair.some((p) => new URL(route.request().url()).pathname.endsWith('/' + p));
    return holding && mine ? held.push(route) : route.continue();
  });
  page.release = () => {
    holding = false;
    held.splice(0).forEach((r) => r.continue());
  };
  const problems = h.watchProblems(page);
  const game = new h.Game(page);
  try {
    await play(page, game, url, t);
  } catch (e) {
    await h.keepFailure(page, game, 'play');
    throw e;
  }
  assert.deepEqual(problems, []);
});

async function play(page, game, url, t) {
  await page.goto(url);
  await game.shown('HomeLayer/panel_home/btn_level');
  const firstFrameMs = await page.evaluate(() => Module.firstFrameMs);
  t.diagnostic('first frame ' + Math.round(firstFrameMs) + ' ms after navigation');

  const one = await h.levelOne(page);
  await h.openLevelOne(game, t);
  // Level 1's pictures have not come: the wait view covers the level, then goes when they land.
  await page.locator('#wait').waitFor({ state: 'visible' });
  assert.equal(h.pictureIn(h.find(await game.tree(), ['GameLayer', 'box_top'])), undefined);
  page.release();
  await page.locator('#wait').waitFor({ state: 'hidden' });
  await game.until('level 1 pictures', (tree) => h.pictureIn(h.find(tree, ['GameLayer', 'box_top'])));
  assert.equal(h.marks(h.pictureIn(h.find(await game.tree(), ['GameLayer', 'box_top']))), 0, 'a fresh level starts without marks');
  const syncsBefore = await page.evaluate(() => Module.spotdiffStore.syncs);
  await h.touchDifference(game, { x: one.pos1_x, y: one.pos1_y }, t);
  await game.until('the mark of the find', (tree) => {
    const top = h.pictureIn(h.find(tree, ['GameLayer', 'box_top']));
    const bottom = h.pictureIn(h.find(tree, ['GameLayer', 'box_bottom']));
    return h.marks(top) === 1 && h.marks(bottom) === 1;
  });
  // The store reached IndexedDB: a sync ran after the find's write and none is pending.
  const start = Date.now();
  while (!(await page.evaluate((n) => {
    const s = Module.spotdiffStore;
    return s.syncs > n && !s.busy && !s.again;
  }, syncsBefore))) {
    assert.ok(Date.now() - start < h.LIMIT_MS, 'the store was never synced');
    await page.waitForTimeout(100);
  }

  await page.reload();
  await game.shown('HomeLayer/panel_home/btn_level');
  await h.openLevelOne(game, t);
  const top = await game.until('level 1 pictures', (tree) => h.pictureIn(h.find(tree, ['GameLayer', 'box_top'])));
  assert.equal(h.marks(top), 1, 'the find is marked again after the reload');
  assert.equal(h.marks(h.pictureIn(h.find(await game.tree(), ['GameLayer', 'box_bottom']))), 1);

  // The rest of level 1's differences: the level is solved and its result panel comes up.
  const rest = [];
  for (let i = 2; i <= 8; ++i) {
    if (one['pos' + i + '_x'] !== 1000) {
      rest.push({ x: one['pos' + i + '_x'], y: one['pos' + i + '_y'] });
    }
  }
  for (const [i, p] of rest.entries()) {
    await h.touchDifference(game, p, t);
    await game.until('mark ' + (i + 2), (tree) => h.marks(h.pictureIn(h.find(tree, ['GameLayer', 'box_top']))) === i + 2);
  }
  const result = await game.shown('GameLayer/panel_over/bg_over');
  const levelNum = h.find(result, ['level_num']);
  assert.equal(levelNum && levelNum.text, '1', 'the result panel shows the solved level');

  fs.mkdirSync(h.outDir, { recursive: true });
  const shot = path.join(h.outDir, 'level1-solved.png');
  await page.screenshot({ path: shot, scale: 'css' });
  assert.ok(fs.statSync(shot).size > 10000, 'the screenshot shows something');
}

// Two fingers spreading on the top picture zoom both pictures together; a one-finger drag then pans
// them; neither is judged as a miss.
test('a pinch with two fingers zooms both pictures and a drag pans them', async (t) => {
  const { browser, url } = await h.launch(t);
  const context = await browser.newContext({ ...h.PHONE, serviceWorkers: 'block' });
  const page = await context.newPage();
  const problems = h.watchProblems(page);
  const game = new h.Game(page);
  try {
    await page.goto(url);
    await game.shown('HomeLayer/panel_home/btn_level');
    await h.openLevelOne(game, t);
    await page.locator('#wait').waitFor({ state: 'hidden' });
    const picture = await game.until('the top picture', (tree) => h.pictureIn(h.find(tree, ['GameLayer', 'box_top'])));
    const c = h.centre(picture);
    const cdp = await context.newCDPSession(page);
    const points = async (spread) => {
      const a = await game.pagePoint(c.x - spread / 2, c.y);
      const b = await game.pagePoint(c.x + spread / 2, c.y);
      return [{ x: a.x, y: a.y, id: 1 }, { x: b.x, y: b.y, id: 2 }];
    };
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: await points(100) });
    for (let i = 1; i <= 10; ++i) {
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: await points(100 + 10 * i) });
      await page.waitForTimeout(20);
    }
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    const zoomed = await game.until('both pictures at 2x', (tree) => {
      const top = h.pictureIn(h.find(tree, ['GameLayer', 'box_top']));
      const bottom = h.pictureIn(h.find(tree, ['GameLayer', 'box_bottom']));
      const near = (p) => Math.abs(p.scale[0] - 2) < 0.01;
      return near(top) && near(bottom) ? top : null;
    });

    const from = await game.pagePoint(c.x, c.y);
    const to = await game.pagePoint(c.x + 60, c.y - 40);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: from.x, y: from.y, id: 3 }] });
    for (let i = 1; i <= 10; ++i) {
      const x = from.x + ((to.x - from.x) * i) / 10;
      const y = from.y + ((to.y - from.y) * i) / 10;
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x, y, id: 3 }] });
      await page.waitForTimeout(20);
    }
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await game.until('the pictures panned', (tree) => {
      const top = h.pictureIn(h.find(tree, ['GameLayer', 'box_top']));
      // Touch points are whole CSS pixels, about two design units each.
      return Math.abs(top.world[0] - zoomed.world[0] - 60) < 4 && Math.abs(top.world[1] - zoomed.world[1] + 40) < 4;
    });
    await page.waitForTimeout(500);
    const top = h.pictureIn(h.find(await game.tree(), ['GameLayer', 'box_top']));
    assert.equal((top.children || []).filter((m) => m.image === 'pic/image_no.png').length, 0, 'no gesture is a miss');
  } catch (e) {
    await h.keepFailure(page, game, 'pinch');
    throw e;
  }
  assert.deepEqual(problems, []);
});
