// The page around the game on a phone: a cold start on a throttled link stays under its byte budget
// before the home screen; the page is installable; after one visit it starts and plays offline;
// the sound plays through an AudioWorklet (a script processor where there is none) and hiding the
// page pauses it; the frame follows the window's shape with a capped drawing buffer; and OK in the
// exit dialog ends in the end view with the sound stopped.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const h = require('./harness.js');

// The first download's budget before the home screen, in bytes on the wire.
const FIRST_BUDGET = 2000000;
// A phone's link: 9 Mbit/s down (SPOTDIFF_WEB_MBPS sets another), 1.5 up, 80 ms round trip.
const MBPS = Number(process.env.SPOTDIFF_WEB_MBPS || 9);
const LINK = { offline: false, latency: 80, downloadThroughput: (MBPS * 1e6) / 8, uploadThroughput: 1.5e6 / 8 };

// Polls `fn(arg)` in the page until it gives something truthy (waitForFunction does not wait for an
// async function's result).
async function until(page, what, fn, arg) {
  const start = Date.now();
  for (;;) {
    // A reload under way destroys the page's context: asked again once the new one is there.
    const got = await page.evaluate(fn, arg).catch((e) => {
      if (!/context was destroyed|navigation/i.test(e.message)) {
        throw e;
      }
      return null;
    });
    if (got) {
      return got;
    }
    assert.ok(Date.now() - start < h.LIMIT_MS, 'gave up waiting for ' + what);
    await page.waitForTimeout(100);
  }
}

async function homeShown(game) {
  await game.shown('HomeLayer/panel_home/btn_level');
  await game.page.waitForFunction(() => Module.homeMs !== undefined);
}

test('the page on a phone: cold start, install, offline play, sound, shapes and the end', async (t) => {
  const { browser, url } = await h.launch(t);
  const context = await browser.newContext(h.PHONE);
  const page = await context.newPage();
  const problems = h.watchProblems(page);
  const game = new h.Game(page);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  // Every request's start (wall clock, ms) and its bytes on the wire (headers and body as sent).
  const sent = new Map();
  const wire = new Map();
  cdp.on('Network.requestWillBeSent', (e) => sent.set(e.requestId, { url: e.request.url, at: e.wallTime * 1000 }));
  cdp.on('Network.loadingFinished', (e) => wire.set(e.requestId, e.encodedDataLength));

  try {
    await t.test('a cold start on a throttled link needs under 2 MB before the home screen', async () => {
      await cdp.send('Network.emulateNetworkConditions', LINK);
      await page.goto(url);
      await homeShown(game);
      // Everything asked for before the home screen came up, once it has all arrived.
      const homeAt = await page.evaluate(() => performance.timeOrigin + Module.homeMs);
      const early = [...sent].filter(([, r]) => r.at < homeAt);
      const start = Date.now();
      while (early.some(([id]) => !wire.has(id)) && Date.now() - start < 10000) {
        await page.waitForTimeout(100);
      }
      const first = { bytes: early.reduce((n, [id]) => n + (wire.get(id) || 0), 0), names: early.map(([, r]) => r.url) };
      t.diagnostic(first.names.length + ' files: ' + first.names.map((n) => n.replace(url, '')).join(' '));
      t.diagnostic('cold start: ' + first.bytes + ' bytes before the home screen, first frame ' +
        Math.round(await page.evaluate(() => Module.firstFrameMs)) + ' ms, home ' +
        Math.round(await page.evaluate(() => Module.homeMs)) + ' ms');
      assert.ok(first.names.some((n) => n.endsWith('spotdiff.wasm')) && first.bytes > 500000, 'the count saw the download');
      assert.ok(first.bytes < FIRST_BUDGET, first.bytes + ' bytes before the home screen');
      const late = first.names.filter((u) => /\/assets\/(pic|music|ad)\//.test(u));
      assert.deepEqual(late, [], 'no picture, music or placard before the home screen');
      // The canvas fills the phone's window at ratio 2, not 3.
      const size = await page.evaluate(() => ({ w: canvas.width, h: canvas.height, css: canvas.getBoundingClientRect() }));
      assert.deepEqual([size.w, size.h, size.css.width, size.css.height], [780, 1688, 390, 844]);
    });

    await t.test('the late files all arrive in the background and the page is installable', async () => {
      await cdp.send('Network.emulateNetworkConditions', { ...LINK, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
      await page.waitForFunction(() => Module.spotdiffAssets.total > 0 && Module.spotdiffAssets.done === Module.spotdiffAssets.total,
        null, { timeout: h.LIMIT_MS });
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: h.LIMIT_MS });
      // A test context is a private window, which Chromium never offers to install from; every other
      // criterion (manifest, icons, worker, secure origin) must hold.
      const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
      assert.deepEqual(installabilityErrors.filter((e) => e.errorId !== 'in-incognito'), []);
      const manifest = await page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
      assert.equal(manifest.display, 'standalone');
      assert.equal(manifest.orientation, 'portrait');
      assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/);
      assert.match(manifest.background_color, /^#[0-9a-f]{6}$/);
      // Every icon the manifest and the page name loads at its stated size.
      const icons = await page.evaluate(async (list) => {
        const links = [...document.querySelectorAll('link[rel~=icon], link[rel=apple-touch-icon]')]
          .map((l) => ({ src: l.getAttribute('href'), sizes: l.getAttribute('sizes'), purpose: l.rel }));
        const all = [...list, ...links];
        return Promise.all(all.map((i) => new Promise((resolve) => {
          const img = new Image();
          img.onload = () => resolve({ ...i, got: img.naturalWidth + 'x' + img.naturalHeight });
          img.onerror = () => resolve({ ...i, got: 'error' });
          img.src = i.src;
        })));
      }, manifest.icons);
      for (const i of icons) {
        assert.equal(i.got, i.sizes, i.src);
      }
      const named = icons.map((i) => i.sizes + ' ' + (i.purpose || 'any'));
      for (const want of ['192x192 any', '512x512 any', '512x512 maskable', '180x180 apple-touch-icon']) {
        assert.ok(named.includes(want), want + ' among ' + named.join(', '));
      }
    });

    await t.test("a new build's worker waits for the player's restart, then keeps the fetched files and drops the old cache", async () => {
      const version = await page.evaluate(async () => (await (await fetch('build.json')).json()).version);
      const lateCount = await page.evaluate(() => Module.spotdiffAssets.total);
      const cached = (name) => page.evaluate(async (n) => (await (await caches.open(n)).keys()).length, name);
      assert.deepEqual(await page.evaluate(() => caches.keys()), ['spotdiff-' + version]);
      const kept = await cached('spotdiff-' + version);
      assert.ok(kept > lateCount, 'the shell and every late file are kept');
      // The next build, as far as the worker can tell: its script names another version. The page
      // folder's worker and its compressed copies are swapped for the test and put back after it.
      const next = 'next' + version;
      const files = ['sw.js', 'sw.js.br', 'sw.js.gz'].map((f) => path.join(h.pageDir, f));
      const saved = files.map((f) => fs.readFileSync(f));
      try {
        fs.writeFileSync(files[0], saved[0].toString().replace(JSON.stringify(version), JSON.stringify(next)));
        fs.rmSync(files[1]);
        fs.rmSync(files[2]);
        await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
        // Installed, it waits: the game under way keeps its build, and the page offers a restart.
        await page.locator('#update').waitFor({ state: 'visible' });
        assert.match(await page.locator('#update').innerText(), /A new version is ready/);
        assert.ok((await page.evaluate(() => caches.keys())).includes('spotdiff-' + version), 'the old build is still served');
        t.diagnostic('restart offered');
        await page.click('#update-restart');
        await until(page, 'the old cache to go', async (n) => (await caches.keys()).join() === 'spotdiff-' + n, next);
      } finally {
        files.forEach((f, i) => fs.writeFileSync(f, saved[i]));
      }
      await homeShown(game);
      assert.equal(await cached('spotdiff-' + next), kept, 'the new cache holds the shell and took every late file over');
      await page.waitForFunction(() => navigator.serviceWorker.controller && navigator.serviceWorker.controller.state === 'activated');
    });

    await t.test('offline after one visit: the home screen, and a find in level 1', async () => {
      // Nothing may come from the browser's HTTP cache: what plays offline is the worker's.
      await cdp.send('Network.clearBrowserCache');
      await context.setOffline(true);
      const start = Date.now();
      await page.reload();
      await homeShown(game);
      t.diagnostic('warm start offline: first frame ' + Math.round(await page.evaluate(() => Module.firstFrameMs)) +
        ' ms, home ' + (Date.now() - start) + ' ms after the reload');
      await h.openLevelOne(game, t);
      const one = await h.levelOne(page);
      await h.touchDifference(game, { x: one.pos1_x, y: one.pos1_y }, t);
      await game.until('the mark of the find', (tree) => h.marks(h.pictureIn(h.find(tree, ['GameLayer', 'box_top']))) === 1);
      // Every picture, level 1's and the ones never opened, comes from the offline copy.
      await page.waitForFunction(() => Module.spotdiffAssets.done === Module.spotdiffAssets.total, null, { timeout: h.LIMIT_MS });
      assert.equal(await page.evaluate(() => Module.spotdiffAssets.failures), 0);
      await context.setOffline(false);
    });

    await t.test('the sound plays through the worklet; a hidden page pauses it and a shown one resumes it', async () => {
      const state = () => page.evaluate(() => Module.SDL2.audioContext.state);
      const sound = () => page.evaluate(() => ({ ...Module.spotdiffSound }));
      await page.waitForFunction(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state === 'running');
      // The level's music reaches the output: frames with sound in them keep coming.
      const before = await sound();
      assert.equal(before.output, 'worklet');
      await page.waitForFunction((n) => Module.spotdiffSound.heard > n + 4096, before.heard);
      t.diagnostic('sound gaps so far: ' + (await sound()).underruns);
      const visibility = (hidden) => page.evaluate((hide) => {
        Object.defineProperty(document, 'visibilityState', { value: hide ? 'hidden' : 'visible', configurable: true });
        Object.defineProperty(document, 'hidden', { value: hide, configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
      }, hidden);
      await visibility(true);
      await page.waitForFunction(() => Module.SDL2.audioContext.state === 'suspended');
      // Nothing plays while hidden: the output is the suspended context's.
      const paused = (await sound()).played;
      await page.waitForTimeout(300);
      assert.equal((await sound()).played, paused);
      await visibility(false);
      await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running');
      assert.equal(await state(), 'running');
      await page.waitForFunction((n) => Module.spotdiffSound.played > n, paused);
    });

    await t.test('the frame follows the window: turned, back upright, and larger', async () => {
      const shape = () => page.evaluate(() => {
        const r = canvas.getBoundingClientRect();
        return { w: canvas.width, h: canvas.height, cssW: r.width, cssH: r.height, turn: !document.getElementById('turn').hidden };
      });
      const cases = [
        { viewport: { width: 844, height: 390 }, turn: true },
        { viewport: { width: 390, height: 844 }, turn: false, css: [390, 844], buffer: [780, 1688] },
        { viewport: { width: 430, height: 932 }, turn: false, css: [430, 932], buffer: [860, 1864] },
      ];
      for (const c of cases) {
        await page.setViewportSize(c.viewport);
        const start = Date.now();
        let got = await shape();
        while (!(got.turn === c.turn && (!c.css || [got.cssW, got.cssH, got.w, got.h].join() === [...c.css, ...c.buffer].join()))) {
          assert.ok(Date.now() - start < 10000, JSON.stringify(c) + ' gave ' + JSON.stringify(got));
          await page.waitForTimeout(100);
          got = await shape();
        }
        assert.equal(got.turn, c.turn);
        if (!c.buffer) {
          continue;
        }
        // The game lays itself out for the new shape: its frame is the drawing buffer, its window has
        // the buffer's shape (no bars), and the backgrounds cover all of it.
        await game.until('the game laid out for ' + c.buffer.join('x'), (tree, view) => {
          const bg = h.find(tree, ['BgLayer', 'game_bg']);
          const [dw, dh] = view.design;
          return view.frame.join() === c.buffer.join() &&
            Math.abs(dw / dh - c.buffer[0] / c.buffer[1]) < 1e-3 &&
            bg && bg.world[0] <= 0.5 && bg.world[1] <= 0.5 &&
            bg.world[0] + bg.world[2] >= dw - 0.5 && bg.world[1] + bg.world[3] >= dh - 0.5;
        });
      }
      const before = (await game.view()).frames;
      await page.waitForTimeout(1000);
      t.diagnostic('frames in 1 s at ratio 2 (software GL): ' + ((await game.view()).frames - before));
    });

    await t.test('OK in the exit dialog stops the sound and shows the end view', async () => {
      await page.setViewportSize(h.PHONE.viewport);
      await page.goto(url);
      await homeShown(game);
      // A key first, as a player's gesture: the page keeps its back entry only after one.
      await page.keyboard.press('Shift');
      await page.waitForFunction(() => history.state && history.state.spotdiff);
      await page.keyboard.press('Escape');
      await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running');
      const ok = await game.until('the exit dialog', (tree) => {
        const items = [];
        const walk = (n) => {
          if (n.image === 'ok.png' && n.visible) {
            items.push(n);
          }
          (n.children || []).forEach(walk);
        };
        walk(tree);
        return items[0];
      });
      const c = h.centre(ok);
      await game.clickAt(c.x, c.y);
      await page.waitForFunction(() => Module.spotdiffEndedFlag === true);
      // The page's back entry goes (history.back() lands a moment later).
      await page.waitForFunction(() => history.state === null);
      const end = await page.evaluate(() => ({
        view: !document.getElementById('end').hidden,
        text: document.getElementById('end').innerText,
        canvas: canvas.hidden,
        audio: Module.SDL2.audioContext.state,
        entry: history.state,
      }));
      assert.deepEqual({ ...end, text: /Thanks for playing/.test(end.text) && /Play again/.test(end.text) },
        { view: true, text: true, canvas: true, audio: 'suspended', entry: null });
      await page.click('#again');
      await homeShown(game);
    });
  } catch (e) {
    await h.keepFailure(page, game, 'shell');
    throw e;
  }
  assert.deepEqual(problems, []);
});

test('without a working AudioWorklet the sound falls back to a script processor', async (t) => {
  const { browser, url } = await h.launch(t);
  const cases = [
    { name: 'a browser without AudioWorkletNode', setup: (page) => page.addInitScript(() => delete window.AudioWorkletNode) },
    {
      name: 'the worklet module fails to load',
      setup: (page) => page.addInitScript(() => {
        AudioWorklet.prototype.addModule = () => Promise.reject(new DOMException('blocked', 'NetworkError'));
      }),
    },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const context = await browser.newContext(h.PHONE);
      t.after(() => context.close());
      const page = await context.newPage();
      const errors = [];
      page.on('pageerror', (e) => errors.push(e.message));
      await c.setup(page);
      await page.goto(url);
      await new h.Game(page).shown('HomeLayer/panel_home/btn_level');
      // SDL mixes into the script processor: a second of sound and more.
      await page.waitForFunction(() => Module.spotdiffSound.output === 'script-processor' &&
        Module.spotdiffSound.sent > Module.SDL2.audioContext.sampleRate);
      assert.deepEqual(errors, []);
    });
  }
});
