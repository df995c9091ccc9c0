// The web build in Debian's Chromium: the page loads, the home screen comes up, level 1 opens, a
// touch on a difference (at its position in the packaged level table) marks it, and the mark is
// still there after a reload, read back from IndexedDB.
//
//   SPOTDIFF_WEB_PAGE   the built page (default: build-web/game/page)
//   SPOTDIFF_WEB_OUT    where the screenshot goes (default: tests/web/out)
//   CHROMIUM            the browser (default: chromium on PATH)
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { chromium } = require('playwright-core');

const root = path.resolve(__dirname, '..', '..');
const pageDir = path.resolve(process.env.SPOTDIFF_WEB_PAGE || path.join(root, 'build-web', 'game', 'page'));
const outDir = path.resolve(process.env.SPOTDIFF_WEB_OUT || path.join(__dirname, 'out'));
// Waits are for the game to reach a state, polled; the limit only stops a hung run.
const LIMIT_MS = 60000;

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
};

// Serves the page folder on 127.0.0.1 at a free port.
function serve(dir) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(dir, name === '/' ? 'index.html' : name);
    if (!file.startsWith(dir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function chromiumPath() {
  if (process.env.CHROMIUM) {
    return process.env.CHROMIUM;
  }
  return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
}

// The node at PATH (names joined by "/", each found depth first below the one before) in a dump.
function find(node, names) {
  if (!node || names.length === 0) {
    return node;
  }
  const walk = (n) => {
    for (const c of n.children || []) {
      if (c.name === names[0]) {
        return c;
      }
      const deeper = walk(c);
      if (deeper) {
        return deeper;
      }
    }
    return null;
  };
  return find(walk(node), names.slice(1));
}

const centre = (n) => ({ x: n.world[0] + n.world[2] / 2, y: n.world[1] + n.world[3] / 2 });

class Game {
  constructor(page) {
    this.page = page;
  }

  async tree() {
    return JSON.parse(await this.page.evaluate(() => Module.ccall('spotdiff_web_tree', 'string', [], [])));
  }

  async view() {
    return JSON.parse(await this.page.evaluate(() => Module.ccall('spotdiff_web_view', 'string', [], [])));
  }

  // Polls until `probe(tree, view)` gives something truthy, and returns it.
  async until(what, probe) {
    const start = Date.now();
    for (;;) {
      const ready = await this.page.evaluate(() => !!(window.Module && Module.spotdiffStarted));
      if (ready) {
        const got = probe(await this.tree(), await this.view());
        if (got) {
          return got;
        }
      }
      if (Date.now() - start > LIMIT_MS) {
        throw new Error('gave up waiting for ' + what);
      }
      await this.page.waitForTimeout(100);
    }
  }

  // The node at `p` once it lies inside the window (its layer entered), and no action moves it.
  async shown(p) {
    let last = null;
    return this.until(p + ' on screen', (tree, view) => {
      const n = find(tree, p.split('/'));
      if (!n || !n.visible) {
        return null;
      }
      const c = centre(n);
      const inside = c.x > 0 && c.x < view.design[0] && c.y > 0 && c.y < view.design[1];
      const key = JSON.stringify(n.world);
      const settled = key === last;
      last = key;
      return inside && settled ? n : null;
    });
  }

  // The page point over design point (x, y) (origin bottom-left).
  async pagePoint(x, y) {
    const view = await this.view();
    const r = await this.page.locator('#canvas').boundingBox();
    return { x: r.x + (x / view.design[0]) * r.width, y: r.y + (1 - y / view.design[1]) * r.height };
  }

  // A mouse press and release a few frames apart, as a player's click.
  async clickAt(x, y) {
    const at = await this.pagePoint(x, y);
    await this.page.mouse.move(at.x, at.y);
    await this.page.mouse.down();
    await this.page.waitForTimeout(50);
    await this.page.mouse.up();
  }

  async click(p) {
    const c = centre(await this.shown(p));
    await this.clickAt(c.x, c.y);
  }

  async touch(x, y) {
    const at = await this.pagePoint(x, y);
    await this.page.touchscreen.tap(at.x, at.y);
  }
}

// The picture sprite of a picture box: its child showing a ".jpg".
const pictureIn = (box) => (box.children || []).find((c) => (c.image || '').endsWith('.jpg'));
const marks = (picture) => (picture.children || []).filter((c) => c.image === 'pic/image_yes.png').length;

// The host's interstitial: a panel straight under the scene, above every layer, showing the ad picture.
const adOverlay = (tree) =>
  (tree.children || []).find((c) => c.kind === 'panel' && (c.children || []).some((g) => g.image === 'ad_interstitial.png'));

// Closes the interstitial with a tap on it, as a player does, when one is up.
async function dismissAd(game, t) {
  const ad = adOverlay(await game.tree());
  if (!ad) {
    return;
  }
  t.diagnostic('closing an interstitial');
  const c = centre(ad);
  await game.clickAt(c.x, c.y);
  await game.until('the interstitial closed', (tree) => !adOverlay(tree));
}

async function openLevelOne(game, t) {
  await game.click('HomeLayer/panel_home/btn_level');
  // Page -> inner node -> first page panel -> first item -> its "level" button.
  const page = await game.shown('LevelLayer/Page');
  // The first visit to the list in a session is paced for an interstitial, which takes the next tap.
  await dismissAd(game, t);
  const first = find(page.children[0].children[0].children[0], ['level']);
  const c = centre(first);
  await game.clickAt(c.x, c.y);
  await game.click('LevelLayer/finish_panel/bg_go/btn_start');
  await game.shown('GameLayer/box_top');
  await dismissAd(game, t);
}

test('a find in level 1 is marked, survives a reload, and the level is solved', async (t) => {
  assert.ok(fs.existsSync(path.join(pageDir, 'spotdiff.wasm')), 'no web build in ' + pageDir + ' (run scripts/web --build-only)');
  const server = await serve(pageDir);
  t.after(() => server.close());
  const browser = await chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: ['--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--no-first-run', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      '--autoplay-policy=no-user-gesture-required'],
  });
  t.after(() => browser.close());
  // A phone in portrait.
  const context = await browser.newContext({ viewport: { width: 390, height: 780 }, deviceScaleFactor: 2, hasTouch: true });
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push('page error: ' + e.message));
  page.on('console', (m) => {
    if (/IndexedDB|stopped|abort/i.test(m.text())) {
      problems.push('console: ' + m.text());
    }
  });
  const game = new Game(page);
  const url = 'http://127.0.0.1:' + server.address().port + '/';


  try {
    await play(page, game, url, t);
  } catch (e) {
    // A failed run leaves what the page showed and its node tree in the output folder.
    fs.mkdirSync(outDir, { recursive: true });
    await page.screenshot({ path: path.join(outDir, 'failure.png') }).catch(() => {});
    const tree = await game.tree().catch(() => null);
    fs.writeFileSync(path.join(outDir, 'failure-tree.json'), JSON.stringify(tree, null, 1));
    throw e;
  }
  assert.deepEqual(problems, []);
});

async function play(page, game, url, t) {
  await page.goto(url);
  await game.shown('HomeLayer/panel_home/btn_level');
  const firstFrameMs = await page.evaluate(() => Module.firstFrameMs);
  t.diagnostic('first frame ' + Math.round(firstFrameMs) + ' ms after navigation');

  // Level 1's first difference, from the level table the page packages.
  const table = JSON.parse(await page.evaluate(() => Module.FS.readFile('/assets/level/LevelPos.json', { encoding: 'utf8' })));
  const one = table.find((r) => r.level === 1);
  const pos = { x: one.pos1_x, y: one.pos1_y };

  await openLevelOne(game, t);
  let box = await game.shown('GameLayer/box_top');
  let picture = pictureIn(box);
  assert.equal(marks(picture), 0, 'a fresh level starts without marks');
  const syncsBefore = await page.evaluate(() => Module.spotdiffStore.syncs);
  // The picture is 590 x 550 pixels; level positions are measured from its centre, y up.
  const r = picture.world;
  await game.touch(r[0] + ((pos.x + 295) * r[2]) / 590, r[1] + ((pos.y + 275) * r[3]) / 550);
  await game.until('the mark of the find', (tree) => {
    const top = pictureIn(find(tree, ['GameLayer', 'box_top']));
    const bottom = pictureIn(find(tree, ['GameLayer', 'box_bottom']));
    return marks(top) === 1 && marks(bottom) === 1;
  });
  // The store reached IndexedDB: a sync ran after the find's write and none is pending.
  const start = Date.now();
  while (!(await page.evaluate((n) => {
    const s = Module.spotdiffStore;
    return s.syncs > n && !s.busy && !s.again;
  }, syncsBefore))) {
    assert.ok(Date.now() - start < LIMIT_MS, 'the store was never synced');
    await page.waitForTimeout(100);
  }

  await page.reload();
  await game.shown('HomeLayer/panel_home/btn_level');
  await openLevelOne(game, t);
  box = await game.shown('GameLayer/box_top');
  assert.equal(marks(pictureIn(box)), 1, 'the find is marked again after the reload');
  assert.equal(marks(pictureIn(find(await game.tree(), ['GameLayer', 'box_bottom']))), 1);

  // The rest of level 1's differences: the level is solved and its result panel comes up.
  const rest = [];
  for (let i = 2; i <= 8; ++i) {
    if (one['pos' + i + '_x'] !== 1000) {
      rest.push({ x: one['pos' + i + '_x'], y: one['pos' + i + '_y'] });
    }
  }
  for (const [i, p] of rest.entries()) {
    const w = pictureIn(await game.shown('GameLayer/box_top')).world;
    await game.touch(w[0] + ((p.x + 295) * w[2]) / 590, w[1] + ((p.y + 275) * w[3]) / 550);
    await game.until('mark ' + (i + 2), (tree) => marks(pictureIn(find(tree, ['GameLayer', 'box_top']))) === i + 2);
  }
  const result = await game.shown('GameLayer/panel_over/bg_over');
  const levelNum = find(result, ['level_num']);
  assert.equal(levelNum && levelNum.text, '1', 'the result panel shows the solved level');

  fs.mkdirSync(outDir, { recursive: true });
  const shot = path.join(outDir, 'level1-solved.png');
  await page.screenshot({ path: shot, scale: 'css' });
  assert.ok(fs.statSync(shot).size > 10000, 'the screenshot shows something');
}
