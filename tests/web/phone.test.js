// The web game as phone players meet it outside the happy path: a first visit on a slow link to a
// gzip-only host, a shared pack link, two tabs of the same game, the network gone while a level's
// pictures are on their way, storage that fails, and a tab left open across a new build.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const h = require('./harness.js');

const HOME = 'HomeLayer/panel_home/btn_level';
// A phone's slow link: 1.6 Mbit/s down, 80 ms round trip.
const SLOW = { offline: false, latency: 80, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 };
const build = () => JSON.parse(fs.readFileSync(path.join(h.pageDir, 'build.json'), 'utf8'));

// Waits until the store has been written back to IndexedDB since `after` syncs, with none pending.
async function synced(page, after) {
  await page.waitForFunction((n) => {
    const s = Module.spotdiffStore;
    return s.syncs > n && !s.busy && !s.again;
  }, after, { timeout: h.LIMIT_MS });
}

const syncs = (page) => page.evaluate(() => Module.spotdiffStore.syncs);
// The marks on level mode's top picture; -1 while the picture has not come.
const topMarks = (tree) => {
  const top = h.pictureIn(h.find(tree, ['GameLayer', 'box_top']) || {});
  return top ? h.marks(top) : -1;
};
const positions = (row) => [1, 2, 3, 4, 5, 6, 7, 8].filter((i) => row['pos' + i + '_x'] !== 1000)
  .map((i) => ({ x: row['pos' + i + '_x'], y: row['pos' + i + '_y'] }));

async function findFirst(game, t) {
  const one = await h.levelOne(game.page);
  const before = await syncs(game.page);
  await h.touchDifference(game, positions(one)[0], t);
  await game.until('the mark of the find', (tree) => topMarks(tree) === 1);
  await synced(game.page, before);
}

// Whether the game's save notice is on screen.
const saveNotice = (tree) => {
  let found = false;
  const walk = (n) => {
    found = found || (n.image === 'saveNotice.png' && n.visible);
    (n.children || []).forEach(walk);
  };
  walk(tree);
  return found;
};

async function guarded(page, game, name, body) {
  try {
    await body();
  } catch (e) {
    await h.keepFailure(page, game, name);
    throw e;
  }
}

test('a first visit on a slow link to a gzip-only host: under 2 MB before home, and offline from the home screen on', async (t) => {
  const { browser, url } = await h.launch(t, { encodings: ['gzip'] });
  const context = await browser.newContext(h.PHONE);
  const page = await context.newPage();
  const problems = h.watchProblems(page);
  const game = new h.Game(page);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  const sent = new Map();
  const wire = new Map();
  cdp.on('Network.requestWillBeSent', (e) => sent.set(e.requestId, e.wallTime * 1000));
  cdp.on('Network.loadingFinished', (e) => wire.set(e.requestId, e.encodedDataLength));
  await guarded(page, game, 'first-visit', async () => {
    await cdp.send('Network.emulateNetworkConditions', SLOW);
    await page.goto(url);
    await game.shown(HOME);
    await page.waitForFunction(() => Module.homeMs !== undefined);
    const homeAt = await page.evaluate(() => performance.timeOrigin + Module.homeMs);
    // The worker is in charge by the time the home screen is up: the first download is kept.
    const active = await page.evaluate(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      return !!(r && r.active);
    });
    const early = [...sent].filter(([, at]) => at < homeAt).map(([id]) => id);
    const start = Date.now();
    while (early.some((id) => !wire.has(id)) && Date.now() - start < 10000) {
      await page.waitForTimeout(100);
    }
    const bytes = early.reduce((n, id) => n + (wire.get(id) || 0), 0);
    t.diagnostic('gzip-only host at 1.6 Mbit/s: ' + bytes + ' bytes before the home screen, home ' +
      Math.round(await page.evaluate(() => Module.homeMs)) + ' ms');
    assert.ok(bytes > 500000 && bytes < 2000000, bytes + ' bytes before the home screen');
    assert.ok(active, 'a worker is active when the home screen comes up');

    assert.deepEqual(problems, []);
    // Straight away, with no network and nothing in the HTTP cache, a reload starts the game.
    // (Fetches the network cuts off fail from here on.)
    page.removeAllListeners('requestfailed');
    page.removeAllListeners('console');
    await cdp.send('Network.clearBrowserCache');
    await context.setOffline(true);
    await page.reload();
    await game.shown(HOME);
    await context.setOffline(false);
  });
  assert.deepEqual(problems, []);
});

test('a pack link plays the pack; a broken pack is refused and the built-in levels play', async (t) => {
  const { browser, url } = await h.launch(t);

  await t.test('pack=example plays its three levels', async () => {
    const context = await browser.newContext({ ...h.PHONE, serviceWorkers: 'block' });
    t.after(() => context.close());
    const page = await context.newPage();
    const problems = h.watchProblems(page);
    const game = new h.Game(page);
    await guarded(page, game, 'pack', async () => {
      await page.goto(url + '?pack=example');
      await game.shown(HOME);
      const table = JSON.parse(await page.evaluate(() =>
        Module.FS.readFile('/assets/packs/example/level/LevelPos.json', { encoding: 'utf8' })));
      assert.equal(table.length, 3);
      await h.openLevelOne(game, t);
      for (const row of table) {
        const found = positions(row);
        for (const [i, p] of found.entries()) {
          await h.touchDifference(game, p, t);
          await game.until('level ' + row.level + ' mark ' + (i + 1), (tree) => topMarks(tree) === i + 1);
        }
        const result = await game.shown('GameLayer/panel_over/bg_over');
        assert.equal(h.find(result, ['level_num']).text, String(row.level));
        if (row.level < table.length) {
          await game.click('GameLayer/panel_over/bg_over/btn_next');
          // The next level's pictures, with no marks yet.
          await game.until('level ' + (row.level + 1), (tree) => {
            const top = h.pictureIn(h.find(tree, ['GameLayer', 'box_top']));
            return top && h.marks(top) === 0;
          });
        }
      }
    });
    assert.deepEqual(problems, []);
  });

  await t.test('a pack missing a picture is refused with the desktop message', async () => {
    const context = await browser.newContext({ ...h.PHONE, serviceWorkers: 'block' });
    t.after(() => context.close());
    const page = await context.newPage();
    const errors = [];
    const lines = [];
    page.on('pageerror', (e) => errors.push(e.message));
    page.on('console', (m) => lines.push(m.text()));
    const missing = build().packs.example[0].url;
    await page.route((u) => u.pathname.endsWith('/' + missing), (route) => route.fulfill({ status: 404, body: 'gone' }));
    const game = new h.Game(page);
    await guarded(page, game, 'broken-pack', async () => {
      await page.goto(url + '?pack=example');
      await game.shown(HOME);
      assert.ok(lines.some((l) => /level pack \/assets\/packs\/example refused: .*playing the built-in levels/.test(l)),
        lines.filter((l) => /pack/.test(l)).join('\n'));
      await h.openLevelOne(game, t);
      const builtIn = (await h.levelOne(page)).pic_id;
      const top = await game.until('level 1', (tree) => h.pictureIn(h.find(tree, ['GameLayer', 'box_top'])));
      assert.match(top.image, new RegExp('1-' + builtIn + '\\.jpg$'));
      assert.deepEqual(errors, []);
    });
  });
});

test('two tabs share one store: a find in one survives later writes in the other, finds in the same level too', async (t) => {
  const { browser, url } = await h.launch(t);
  const context = await browser.newContext({ ...h.PHONE, serviceWorkers: 'block' });
  // The older tab first: both hold the store as it was before the find.
  const older = await context.newPage();
  const tab = await context.newPage();
  const problems = [...h.watchProblems(older), ...h.watchProblems(tab)];
  const [g1, g2] = [new h.Game(older), new h.Game(tab)];
  await guarded(tab, g2, 'two-tabs', async () => {
    await older.goto(url);
    await tab.goto(url);
    await g1.shown(HOME);
    await g2.shown(HOME);
    await h.openLevelOne(g2, t);
    await findFirst(g2, t);
    // The older tab turns the music off: one key written.
    const before = await syncs(older);
    await g1.click('HomeLayer/panel_home/btn_music_off');
    await synced(older, before);
    // Then it finds another difference of the same level.
    await h.openLevelOne(g1, t);
    const marked = await g1.until('level 1 in the older tab', (tree) => topMarks(tree) >= 0 && String(topMarks(tree)));
    const afterMusic = await syncs(older);
    await h.touchDifference(g1, positions(await h.levelOne(older))[1], t);
    await g1.until('its find', (tree) => topMarks(tree) === Number(marked) + 1);
    await synced(older, afterMusic);
    // A third tab reads what IndexedDB holds: both finds and the music switch.
    const third = await context.newPage();
    const g3 = new h.Game(third);
    await third.goto(url);
    await g3.shown('HomeLayer/panel_home/btn_music_on');
    await h.openLevelOne(g3, t);
    await g3.until('the finds of both tabs', (tree) => topMarks(tree) === 2);
  });
  assert.deepEqual(problems, []);
});

test('the network gone before the pictures: the wait view can be left, the relay clock stops, retries back off', async (t) => {
  const { browser, url } = await h.launch(t);
  const context = await browser.newContext({ ...h.PHONE, serviceWorkers: 'block' });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  const tries = [];
  await page.route((u) => u.pathname.startsWith('/assets/'), (route) => {
    tries.push(Date.now());
    return route.abort('internetdisconnected');
  });
  const game = new h.Game(page);
  const wait = page.locator('#wait');
  const waitingForNetwork = async () => {
    await wait.waitFor({ state: 'visible' });
    await page.waitForFunction(() => /network/.test(document.getElementById('wait-note').textContent));
  };
  await guarded(page, game, 'network-gone', async () => {
    await page.goto(url + '?seed=3');
    await game.shown(HOME);

    // A level: the view's own back control leaves it.
    await h.openLevelOne(game, t);
    await waitingForNetwork();
    await page.click('#wait-back');
    await game.shown(HOME);
    assert.ok(await wait.isHidden());

    // A relay: its clock stands still behind the view, and the browser's back leaves it (no exit
    // dialog opened under the view).
    await game.click('HomeLayer/panel_home/btn_relay');
    await game.click('HomeLayer/panel_relay/btn_challenge');
    await waitingForNetwork();
    const bar = async () => h.find(await game.tree(), ['GameLayer2', 'loading_bar']).world[2];
    const before = await bar();
    await page.waitForTimeout(3000);
    assert.equal(await bar(), before, 'the relay clock ran behind the wait view');
    await page.evaluate(() => history.back());
    await game.shown(HOME);
    assert.ok(await wait.isHidden());
    const tree = await game.tree();
    const dialog = [];
    const walk = (n) => {
      if (n.image === 'ok.png' && n.visible) {
        dialog.push(n);
      }
      (n.children || []).forEach(walk);
    };
    walk(tree);
    assert.deepEqual(dialog, [], 'no exit dialog');
  });
  // Offline, the page tries a few times a minute at most.
  const span = (Date.now() - tries[0]) / 60000;
  t.diagnostic(tries.length + ' fetches in ' + Math.round(span * 60) + ' s offline');
  assert.ok(tries.length <= 4 + 6 * span, tries.length + ' fetches in ' + Math.round(span * 60) + ' s');
  assert.deepEqual(errors, []);
});

test('storage that fails: the save notice shows, the game plays on, and progress is kept once it works', async (t) => {
  const { browser, url } = await h.launch(t);
  const cases = [
    { name: 'no IndexedDB', init: () => Object.defineProperty(window, 'indexedDB', { value: undefined, configurable: true }) },
    {
      name: 'IndexedDB refuses to open',
      init: () => {
        IDBFactory.prototype.open = () => {
          throw new DOMException('refused', 'UnknownError');
        };
      },
    },
    {
      name: 'IndexedDB full after the start',
      full: true,
      init: () => {
        const put = IDBObjectStore.prototype.put;
        IDBObjectStore.prototype.put = function (...args) {
          if (window.storeFull) {
            throw new DOMException('full', 'QuotaExceededError');
          }
          return put.apply(this, args);
        };
      },
    },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const context = await browser.newContext({ ...h.PHONE, serviceWorkers: 'block' });
      t.after(() => context.close());
      const page = await context.newPage();
      const errors = [];
      page.on('pageerror', (e) => errors.push(e.message));
      await page.addInitScript(c.init);
      await page.addInitScript(() => {
        window.persistAsked = 0;
        if (navigator.storage) {
          navigator.storage.persist = () => Promise.resolve(++window.persistAsked > 0);
        }
      });
      const game = new h.Game(page);
      await guarded(page, game, 'storage', async () => {
        await page.goto(url);
        await game.shown(HOME);
        assert.ok(await page.evaluate(() => window.persistAsked) >= 1, 'persistent storage asked for');
        if (!c.full) {
          await game.until('the save notice', saveNotice);
          await h.openLevelOne(game, t);
          const one = await h.levelOne(page);
          await h.touchDifference(game, positions(one)[0], t);
          await game.until('the mark of the find', (tree) => topMarks(tree) === 1);
          return;
        }
        await h.openLevelOne(game, t);
        await page.evaluate(() => {
          window.storeFull = true;
        });
        const one = await h.levelOne(page);
        await h.touchDifference(game, positions(one)[0], t);
        await game.until('the mark of the find', (tree) => topMarks(tree) === 1);
        await game.until('the save notice', saveNotice);
        // Room again: the page's next try writes the find.
        const before = await syncs(page);
        await page.evaluate(() => {
          window.storeFull = false;
        });
        await synced(page, before);
        await page.reload();
        await game.shown(HOME);
        await h.openLevelOne(game, t);
        await game.until('the find after the reload', (tree) => topMarks(tree) === 1);
      });
      assert.deepEqual(errors, []);
    });
  }
});

test("a tab left open across a new build only gets its own build's pictures", async (t) => {
  const { browser, url } = await h.launch(t);
  const context = await browser.newContext({ ...h.PHONE, serviceWorkers: 'block' });
  const page = await context.newPage();
  const problems = h.watchProblems(page);
  const game = new h.Game(page);
  const mine = build().late.filter((f) => f.path.startsWith('pic/'));
  // The host now holds the next build: whatever its pictures' plain names give is another picture.
  const other = fs.readFileSync(path.join(h.pageDir, mine[mine.length - 1].url));
  await page.route((u) => u.pathname.startsWith('/assets/pic/'), (route) => {
    const at = new URL(route.request().url()).pathname;
    return mine.some((f) => at.endsWith('/' + f.url)) ? route.continue()
      : route.fulfill({ status: 200, contentType: 'image/jpeg', body: other });
  });
  await guarded(page, game, 'old-tab', async () => {
    await page.goto(url);
    await game.shown(HOME);
    await h.openLevelOne(game, t);
    await game.until('level 1 pictures', (tree) => h.pictureIn(h.find(tree, ['GameLayer', 'box_top'])));
    const got = await page.evaluate(async (files) => Promise.all(files.map(async (f) => {
      const bytes = Module.FS.readFile('/assets/' + f.path);
      const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
      return [...digest].map((b) => b.toString(16).padStart(2, '0')).join('').slice(0, 12);
    })), mine.slice(0, 2));
    assert.deepEqual(got, mine.slice(0, 2).map((f) => f.hash));
  });
  assert.deepEqual(problems, []);
});

test("the phone's own features: every level at once, install, a wake lock in play and a buzz on a miss", async (t) => {
  const { browser, url } = await h.launch(t);
  const context = await browser.newContext({ ...h.PHONE, serviceWorkers: 'block' });
  const page = await context.newPage();
  const problems = h.watchProblems(page);
  const game = new h.Game(page);
  await page.addInitScript(() => {
    window.phone = { buzz: [], wake: 0, released: 0 };
    navigator.vibrate = (ms) => phone.buzz.push(ms) > 0;
    Object.defineProperty(navigator, 'wakeLock', {
      configurable: true,
      value: {
        request: () => {
          phone.wake++;
          const lock = new EventTarget();
          lock.release = () => {
            phone.released++;
            return Promise.resolve();
          };
          return Promise.resolve(lock);
        },
      },
    });
  });
  const phone = () => page.evaluate(() => ({ ...window.phone, buzz: window.phone.buzz.length }));
  await guarded(page, game, 'phone', async () => {
    await page.goto(url);
    await game.shown(HOME);
    // Every level's pictures at once, from the home screen.
    await page.locator('#download').waitFor({ state: 'visible' });
    await page.click('#download-go');
    await page.waitForFunction(() => Module.spotdiffAssets.done === Module.spotdiffAssets.total, null, { timeout: h.LIMIT_MS });

    // The browser's install offer becomes the page's install strip.
    await page.evaluate(() => {
      const offer = new Event('beforeinstallprompt', { cancelable: true });
      offer.prompt = () => {
        window.prompted = true;
      };
      window.dispatchEvent(offer);
    });
    await page.click('#install-go');
    assert.equal(await page.evaluate(() => window.prompted), true);

    // In play the screen stays on, and a miss buzzes.
    await h.openLevelOne(game, t);
    await page.waitForFunction(() => window.phone.wake === 1);
    const one = await h.levelOne(page);
    const far = (p) => Math.min(...positions(one).map((q) => Math.hypot(p.x - q.x, p.y - q.y)));
    const miss = [{ x: -250, y: 230 }, { x: 250, y: 230 }, { x: -250, y: -230 }, { x: 250, y: -230 }, { x: 0, y: 0 }]
      .sort((a, b) => far(b) - far(a))[0];
    await h.touchDifference(game, miss, t);
    await page.waitForFunction(() => window.phone.buzz.length >= 1);
    await page.waitForTimeout(500);
    const buzzed = (await phone()).buzz;
    t.diagnostic('buzzes for one missed tap: ' + buzzed);
    // Back to the level list: the game is paused and the lock goes.
    await game.click('GameLayer/btn_back');
    await page.waitForFunction(() => window.phone.released === 1);
    // With the sound switched off on the home screen, a miss is silent and still.
    await game.click('LevelLayer/btn_back');
    await game.click('HomeLayer/panel_home/btn_music_off');
    await h.openLevelOne(game, t);
    await page.waitForFunction(() => window.phone.wake === 2);
    await h.touchDifference(game, miss, t);
    await page.waitForTimeout(500);
    assert.deepEqual(await phone(), { buzz: buzzed, wake: 2, released: 1 });
  });
  assert.deepEqual(problems, []);
});
