// The page around the game: what makes it behave like a phone game (its sound locked until the
// first touch, a hidden tab holding the game and its music), its loading screen and its errors,
// what makes it installable, and the offline cache's hand-over from one build to the next.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { appendFileSync, cpSync, mkdtempSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { describeConsole, firstFrame, launch, openPage, pageDir, peek, phone, repo, serve, setHidden, waitUntil } from './harness.mjs';
import { play } from './play.mjs';

// A copy of the page that a test may change.
function copyOfPage() {
  const dir = mkdtempSync(path.join(tmpdir(), 'foodtruck-page-'));
  cpSync(pageDir(), dir, { recursive: true });
  return dir;
}

// What the build does after linking, run again on DIR: a new build id for changed files.
function restamp(dir) {
  const icons = readdirSync(path.join(dir, 'icons')).map((f) => path.join(repo, 'packaging/icons', f));
  execFileSync('cmake', [`-DPAGE=${dir}`, `-DWEB=${path.join(repo, 'web')}`, `-DICONS=${icons.join(';')}`,
    '-P', path.join(repo, 'cmake/web_stamp.cmake')], { stdio: 'pipe' });
}

const buildId = (page) => page.evaluate(() => BUILD.id);
const offlineCaches = (page) => page.evaluate(async () => (await caches.keys()).filter((k) => k.startsWith('foodtruck-')));

describe('the page', () => {
  let server, browser;
  before(async () => {
    server = await serve(pageDir());
    browser = await launch();
  });
  after(async () => {
    await browser?.close();
    await server?.stop();
  });

  test('the server gives each file the type a browser needs', async () => {
    const types = {
      'index.html': /^text\/html/, 'index.js': /^text\/javascript/, 'index.wasm': /^application\/wasm$/,
      'manifest.webmanifest': /^application\/manifest\+json$/, 'sw.js': /^text\/javascript/,
    };
    for (const [file, type] of Object.entries(types)) {
      const r = await fetch(server.url + file);
      assert.equal(r.status, 200, file);
      assert.match(r.headers.get('content-type'), type, file);
    }
  });

  test('touch on the page neither scrolls, zooms, selects nor opens a menu', async () => {
    const page = await openPage(browser, phone);
    await page.goto(server.url);
    await firstFrame(page);
    const viewport = await page.$eval('meta[name=viewport]', (m) => m.content);
    for (const part of ['width=device-width', 'initial-scale=1', 'user-scalable=no', 'viewport-fit=cover'])
      assert.ok(viewport.includes(part), `the viewport meta has ${part}: "${viewport}"`);
    // A long press, then a swipe up the page.
    const p = page.pointer;
    await p.down(400, 200);
    await new Promise((r) => setTimeout(r, 800));
    for (let y = 200; y >= 20; y -= 20) await p.move(400, y);
    await p.up();
    const after = await page.evaluate(() => {
      // What a long press or a right click sends; false when the page held it back.
      const menu = canvas.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true }));
      const select = document.getElementById('title').dispatchEvent(new Event('selectstart', { bubbles: true, cancelable: true }));
      return { scroll: [scrollX, scrollY], scale: visualViewport.scale, menu, select, touchAction: getComputedStyle(canvas).touchAction };
    });
    assert.deepEqual(after.scroll, [0, 0], 'the page did not scroll');
    assert.equal(after.scale, 1, 'the page did not zoom');
    assert.equal(after.menu, false, 'no context menu');
    assert.equal(after.select, false, 'no text selection');
    assert.equal(after.touchAction, 'none', 'the browser leaves every touch on the canvas to the game');
    await page.browserContext().close();
  });

  test('a second finger does not take over a drag', async () => {
    const page = await openPage(browser, phone);
    await page.goto(`${server.url}?scene=3&set=Randm=1&trace=1`);
    await firstFrame(page);
    await play(page, 'kitchen', 'wait-draggable BunBottom1 5');
    const api = (fn, ...a) => page.evaluate(fn, ...a);
    // The first finger takes the bun; its way to the board, as a drag of the input scripts.
    const a = await api(() => window.foodtruck.objectPage('BunBottom1'));
    const { press, item } = await api((a) => ({ press: window.foodtruck.pageToWorld(a.x, a.y), item: window.foodtruck.position('BunBottom1') }), a);
    const to = await api((x, y) => window.foodtruck.worldToPage(x, y), press.x + 1.3 - item.x, press.y - 0.5 - item.y);
    // The second one lands on the other side of the screen and wanders off to the left.
    const b0 = await api(() => window.foodtruck.worldToPage(-3.5, 2));
    const frame = () => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    const touches = page.pointer.touches;
    await touches('touchStart', [{ ...a, id: 0 }]);
    await frame();
    await touches('touchStart', [{ ...a, id: 0 }, { ...b0, id: 1 }]);
    await frame();
    for (let k = 1; k <= 20; ++k) {
      const f = k / 20;
      await touches('touchMove', [
        { x: a.x + (to.x - a.x) * f, y: a.y + (to.y - a.y) * f, id: 0 }, { x: b0.x - 100 * f, y: b0.y, id: 1 },
      ]);
      await frame();
    }
    await touches('touchEnd', [{ ...to, id: 0 }]);
    await frame();
    await touches('touchEnd', []);
    // The bun went where the first finger took it: the next item is released.
    await play(page, 'kitchen', 'wait-draggable BunTop1 3');
    await page.browserContext().close();
  });

  // The sound's tests need a phone's touch, not its pixels: a quarter of them draws faster.
  const phoneAt1 = { ...phone, deviceScaleFactor: 1 };
  // The player's first touch: on the page's top left corner, where the game has nothing.
  const firstTouch = async (page) => {
    await page.pointer.down(4, 4);
    await page.pointer.up();
    assert.ok(await waitUntil(page, 10_000, () => window.foodtruck.audio.state === 'running'),
      `the sound runs after the first touch: ${JSON.stringify(await peek(page, () => window.foodtruck.audio))}`);
  };

  test('before the first touch the game is silent and drops its sounds; the touch starts the music alone', async () => {
    const page = await openPage(browser, phoneAt1);
    // The built-in player taps the menu's buttons: sounds asked for with no gesture of the player's.
    await page.goto(`${server.url}?autoplay=1&ads=nofill`);
    assert.ok(await waitUntil(page, 60_000, () => window.foodtruck !== undefined), 'the page has its test API');
    await peek(page, () => window.foodtruck.hold());
    await firstFrame(page);
    const audio = () => peek(page, () => window.foodtruck.audio);
    // The clips are made between frames, the clock held or not: the music is ready to start.
    assert.ok(await waitUntil(page, 60_000, () => window.foodtruck.audio.toMake === 0),
      `every clip is made within 60 s: ${JSON.stringify(await audio())}`);
    const step = (n) => peek(page, (n) => window.foodtruck.step(n), n);
    // Steps until the sound's count FIELD passes AT, at most 1200: the sound's state then.
    const stepUntil = (field, at) => peek(page, async (field, at) => {
      for (let i = 0; i < 40 && window.foodtruck.audio[field] <= at; ++i) await window.foodtruck.step(30);
      return window.foodtruck.audio;
    }, field, at);
    assert.ok((await stepUntil('dropped', 1)).dropped >= 2,
      `the player's taps asked for sounds within 1200 steps: ${JSON.stringify(await audio())}`);
    const locked = await audio();
    // No audio context is made before the first touch: it could not sound, and making one costs
    // the frames near the start.
    assert.deepEqual(locked, { state: 'none', started: 0, loopsStarted: 0, dropped: locked.dropped, toMake: 0 },
      'nothing sounds before the first touch, the music included');
    // Coming back to the tab is no gesture either.
    await setHidden(page, true);
    await setHidden(page, false);
    await step(1);
    assert.equal((await audio()).state, 'none', 'a tab shown again stays silent until the first touch');

    await firstTouch(page);
    await step(1);
    const unlocked = await audio();
    assert.deepEqual(unlocked, { state: 'running', started: 0, loopsStarted: 1, dropped: locked.dropped, toMake: 0 },
      'the first touch starts the music, and none of the dropped sounds');
    // The next sounds the player's taps ask for play.
    const later = await stepUntil('started', 0);
    assert.ok(later.started > 0 && later.dropped === locked.dropped, `a sound asked for after the touch plays: ${JSON.stringify(later)}`);
    await page.browserContext().close();
  });

  test('a hidden tab holds the game and its music, and both go on from where they were', async () => {
    const page = await openPage(browser, phoneAt1);
    await page.goto(server.url);
    await firstFrame(page);
    await firstTouch(page);
    assert.ok(await waitUntil(page, 60_000, () => window.foodtruck.audio.loopsStarted === 1),
      `the music plays within 60 s: ${JSON.stringify(await peek(page, () => window.foodtruck.audio))}`);
    // The game's clock after each display frame, and at each change of visibility (seen first,
    // before the page's own listeners).
    await peek(page, () => {
      const seen = window.seen = { clock: [], changes: [] };
      const now = () => ({ clockAt: window.foodtruck.clockAt, time: window.foodtruck.time });
      window.addEventListener('visibilitychange', () =>
        seen.changes.push({ hidden: document.hidden, at: performance.now(), ...now() }), true);
      (function frame() {
        const c = now();
        if (c.clockAt !== seen.clock.at(-1)?.clockAt) seen.clock.push(c);
        requestAnimationFrame(frame);
      })();
    });
    const step = 1 / 60;
    // Shorter and longer than a slow frame.
    for (const hiddenMs of [300, 1000]) {
      await setHidden(page, true);
      assert.ok(await waitUntil(page, 5000, () => window.foodtruck.audio.state === 'suspended'), 'the hidden tab is silent');
      await new Promise((r) => setTimeout(r, hiddenMs));
      await setHidden(page, false);
      assert.ok(await waitUntil(page, 5000, () => window.foodtruck.audio.state === 'running'), 'the tab sounds again when shown');
      const shownAt = await peek(page, () => window.foodtruck.time);
      assert.ok(await waitUntil(page, 30_000, (t) => window.foodtruck.time > t + 0.2, shownAt), 'the game goes on when shown');

      const { clock, changes } = await peek(page, () => window.seen);
      const [hide, show] = changes.slice(-2);
      assert.deepEqual([hide.hidden, show.hidden], [true, false]);
      assert.equal(show.time, hide.time, `no game time passes in ${hiddenMs} ms hidden`);
      // The game's clock never runs ahead of the real time it was shown: from its frame before
      // the tab was hidden to each frame after, less the hidden time (plus the step in hand and
      // one for the timers' jitter; a hidden time counted would be up to 15 steps).
      const hiddenFor = show.at - hide.at;
      for (const c of clock.filter((c) => c.clockAt > show.at)) {
        const shown = (c.clockAt - hide.clockAt - hiddenFor) / 1000;
        assert.ok(c.time - hide.time <= shown + 2 * step,
          `after ${hiddenMs} ms hidden: ${(c.time - hide.time).toFixed(3)} s of game time in ${shown.toFixed(3)} s shown`);
      }
    }
    assert.equal((await peek(page, () => window.foodtruck.audio)).loopsStarted, 1, 'the music went on, it did not start again');
    await page.browserContext().close();
  });

  test('the canvas follows the viewport through a turn to portrait and back', async () => {
    const page = await openPage(browser, phone);
    await page.goto(server.url);
    await firstFrame(page);
    const size = () => page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(() => {
      const r = canvas.getBoundingClientRect();
      done({ w: r.width, h: r.height, pw: canvas.width, ph: canvas.height });
    }))));
    // Turns, and a phone of 3 device pixels a CSS pixel among them.
    for (const [w, h, dpr] of [[390, 844, 2], [844, 390, 3], [740, 360, 2]]) {
      await page.setViewport({ ...phone, width: w, height: h, deviceScaleFactor: dpr, isLandscape: w > h });
      await page.waitForFunction((w, h) => canvas.width === w * devicePixelRatio && canvas.height === h * devicePixelRatio,
        { timeout: 5000 }, w, h).catch(() => {});
      assert.deepEqual(await size(), { w, h, pw: w * dpr, ph: h * dpr }, `the canvas at ${w}x${h}`);
    }
    await page.browserContext().close();
  });

  test('the loading screen shows how much has come, then gives way to the game', async () => {
    const page = await openPage(browser, phone);
    await page.cdp.send('Network.enable');
    // About 2 MB a second: the download takes a few seconds.
    await page.cdp.send('Network.emulateNetworkConditions',
      { offline: false, latency: 20, downloadThroughput: 2_000_000, uploadThroughput: 500_000 });
    const seen = new Set();
    page.goto(server.url).catch(() => {});
    const deadline = Date.now() + 60_000;
    for (;;) {
      const s = await page.evaluate(() => ({
        text: document.getElementById('status')?.textContent, width: document.getElementById('fill')?.style.width,
        done: document.getElementById('loading')?.classList.contains('done'),
      })).catch(() => ({}));
      if (s.text) seen.add(s.text);
      if (s.done) break;
      assert.ok(Date.now() < deadline, `the loading screen never went; it said ${[...seen].join(', ')}`);
      await new Promise((r) => setTimeout(r, 100));
    }
    const percents = [...seen].map((t) => /Loading… (\d+) %/.exec(t)).filter(Boolean).map((m) => Number(m[1]));
    assert.ok(percents.some((p) => p > 0 && p < 100), `progress between 0 and 100 %: saw ${[...seen].join(', ')}`);
    assert.deepEqual(percents, [...percents].sort((a, b) => a - b), 'progress only goes up');
    assert.equal(await page.evaluate(() => window.foodtruck?.firstFrameAt != null), true, 'it went with the first frame');
    await page.browserContext().close();
  });

  // Each case: what is wrong with the page, and what its loading screen must say.
  const failures = [
    { name: 'a missing .wasm', breakIt: (dir) => rmSync(path.join(dir, 'index.wasm')), says: /could not be loaded[\s\S]*index\.wasm/ },
    { name: 'a missing .js', breakIt: (dir) => rmSync(path.join(dir, 'index.js')), says: /could not be loaded[\s\S]*index\.js/ },
    { name: 'an unknown flag in the address', query: '?bogus=1', says: /exit status 2[\s\S]*unknown option --bogus/ },
    // Thrown from the scene loader and from the JSON parser inside it, caught in main.
    { name: 'a scene file with a field no scene has', query: '?scene-file=/assets/sounds/Front1.json', says: /exit status 2[\s\S]*Front1\.json: about: unknown field/ },
    { name: 'a scene file that is no JSON', query: '?scene-file=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf', says: /exit status 2[\s\S]*DejaVuSans\.ttf:1:1: syntax error/ },
  ];
  for (const f of failures) {
    test(`the loading screen names what went wrong: ${f.name}`, async () => {
      const dir = copyOfPage();
      const broken = await serve(dir);
      try {
        f.breakIt?.(dir);
        const page = await openPage(browser, phone);
        await page.goto(broken.url + (f.query || ''));
        await page.waitForSelector('#loading.failed', { timeout: 30_000 }).catch(() => {
          throw new Error(`the loading screen shows no failure${describeConsole(page)}`);
        });
        assert.match(await page.$eval('#status', (s) => s.textContent), f.says);
        await page.browserContext().close();
      } finally {
        await broken.stop();
        rmSync(dir, { recursive: true, force: true });
      }
    });
  }

  test('installable: the manifest asks for full screen in landscape, with icons that exist', async () => {
    const page = await openPage(browser, phone);
    await page.goto(server.url);
    const m = await page.evaluate(async () => {
      const link = document.querySelector('link[rel=manifest]');
      const manifest = await (await fetch(link.href)).json();
      const icons = [];
      for (const icon of manifest.icons) {
        const img = new Image();
        img.src = new URL(icon.src, link.href).href;
        await img.decode().catch(() => {});
        icons.push({ ...icon, got: `${img.naturalWidth}x${img.naturalHeight}` });
      }
      return { ...manifest, icons, start: new URL(manifest.start_url, link.href).href };
    });
    assert.equal(m.name, 'Food Truck');
    assert.equal(m.display, 'fullscreen');
    assert.equal(m.orientation, 'landscape');
    assert.equal(m.start, server.url);
    assert.ok(m.icons.some((i) => parseInt(i.sizes, 10) >= 512), 'an icon of 512 pixels for the home screen');
    for (const icon of m.icons) {
      if (icon.sizes === 'any') assert.notEqual(icon.got, '0x0', `${icon.src} loads`);
      else assert.equal(icon.got, icon.sizes, `${icon.src} is ${icon.sizes}`);
    }
    await page.browserContext().close();
  });

  test('a new build replaces the cached one on the next visit', async () => {
    const dir = copyOfPage();
    const site = await serve(dir);
    try {
      const page = await openPage(browser, phone);
      await page.goto(site.url);
      await firstFrame(page);
      await page.evaluate(() => navigator.serviceWorker.ready);
      const first = await buildId(page);
      await page.waitForFunction(async (id) => (await caches.keys()).includes(`foodtruck-${id}`), { timeout: 30_000 }, first);

      // The next build: its script differs, so it gets another id.
      appendFileSync(path.join(dir, 'index.js'), '\n// the next build\n');
      restamp(dir);
      await page.reload();
      await firstFrame(page);
      const second = await buildId(page);
      assert.notEqual(second, first, 'the visit after the new build runs the new build');
      await page.waitForFunction(async (id) => {
        const keys = (await caches.keys()).filter((k) => k.startsWith('foodtruck-'));
        return keys.length === 1 && keys[0] === `foodtruck-${id}`;
      }, { timeout: 30_000 }, second).catch(async () => {
        throw new Error(`the offline cache should hold only build ${second}, it holds ${JSON.stringify(await offlineCaches(page))}`);
      });

      // And it is the new build that starts offline.
      await site.stop();
      await page.setOfflineMode(true);
      await page.reload();
      await firstFrame(page);
      assert.equal(await buildId(page), second, 'offline, the new build starts');
      await page.browserContext().close();
    } finally {
      await site.stop();
      rmSync(dir, { recursive: true, force: true });
    }
  });
});
