// What the browser tests share: the page's server (the same one scripts/web runs), Debian's
// Chromium through playwright-core in a phone's shape, and the game's node tree to wait on.
//
//   SPOTDIFF_WEB_PAGE   the built page (default: build-web/game/page)
//   SPOTDIFF_WEB_OUT    where screenshots go (default: tests/web/out)
//   CHROMIUM            the browser (default: chromium on PATH)
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { chromium } = require('playwright-core');

const root = path.resolve(__dirname, '..', '..');
const { serve } = require(path.join(root, 'host', 'web', 'pack', 'serve.js'));
const pageDir = path.resolve(process.env.SPOTDIFF_WEB_PAGE || path.join(root, 'build-web', 'game', 'page'));
const outDir = path.resolve(process.env.SPOTDIFF_WEB_OUT || path.join(__dirname, 'out'));
// Waits are for the game to reach a state, polled; the limit only stops a hung run.
const LIMIT_MS = 60000;
// A phone in portrait: CSS pixels, device-pixel ratio, touch.
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

function chromiumPath() {
  if (process.env.CHROMIUM) {
    return process.env.CHROMIUM;
  }
  return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
}

const BROWSER = {
  executablePath: chromiumPath(),
  headless: true,
  args: ['--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--autoplay-policy=no-user-gesture-required'],
};

async function startServer(t, options) {
  assert.ok(fs.existsSync(path.join(pageDir, 'build.json')), 'no web build in ' + pageDir + ' (run scripts/web --build-only)');
  const server = await serve(pageDir, 0, '127.0.0.1', options);
  t.after(() => server.close());
  return 'http://127.0.0.1:' + server.address().port + '/';
}

// The page's server (`options` as serve.js takes them) and a headless Chromium, both closed after
// the test `t`.
async function launch(t, options) {
  const url = await startServer(t, options);
  const browser = await chromium.launch(BROWSER);
  t.after(() => browser.close());
  return { browser, url };
}

// Console errors, deprecation warnings, page errors and the game's own failure lines, collected for
// one page.
function watchProblems(page) {
  const problems = [];
  page.on('pageerror', (e) => problems.push('page error: ' + e.message));
  page.on('requestfailed', (r) => {
    // A navigation cuts off the background fetches of the page it leaves.
    const why = (r.failure() || {}).errorText || '';
    if (!/ERR_ABORTED/.test(why)) {
      problems.push('request failed: ' + r.url() + ' ' + why);
    }
  });
  page.on('console', (m) => {
    // Chromium's deprecation notices (a deprecated API in use) are warnings that count too.
    if (m.type() === 'error' || /IndexedDB|stopped|abort|deprecated/i.test(m.text())) {
      problems.push('console ' + m.type() + ': ' + m.text());
    }
  });
  return problems;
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

// A failed run leaves what the page showed and its node tree in the output folder.
async function keepFailure(page, game, name) {
  fs.mkdirSync(outDir, { recursive: true });
  await page.screenshot({ path: path.join(outDir, name + '-failure.png') }).catch(() => {});
  const tree = await game.tree().catch(() => null);
  fs.writeFileSync(path.join(outDir, name + '-failure-tree.json'), JSON.stringify(tree, null, 1));
}

// Level 1's record from the level table the page packages.
async function levelOne(page) {
  const table = JSON.parse(await page.evaluate(() => Module.FS.readFile('/assets/level/LevelPos.json', { encoding: 'utf8' })));
  return table.find((r) => r.level === 1);
}

// Touches level-table position `p` on the top picture. The picture is 590 x 550 pixels; positions
// are measured from its centre, y up.
async function touchDifference(game, p, t) {
  await game.shown('GameLayer/box_top');
  // Neither the page's wait view nor an interstitial may take the touch.
  await game.page.locator('#wait').waitFor({ state: 'hidden' });
  await dismissAd(game, t);
  // A picture the page is still fetching shows once it lands.
  const picture = await game.until('the top picture', (tree) => pictureIn(find(tree, ['GameLayer', 'box_top'])));
  const r = picture.world;
  await game.touch(r[0] + ((p.x + 295) * r[2]) / 590, r[1] + ((p.y + 275) * r[3]) / 550);
}

module.exports = {
  PHONE, LIMIT_MS, pageDir, outDir, launch, watchProblems, find, centre, Game, pictureIn, marks, adOverlay, dismissAd,
  openLevelOne, keepFailure, levelOne, touchDifference,
};
