// The game on a phone held in landscape (844x390 CSS pixels at 2 device pixels each, touch):
// a whole game played with touch events, the saved keys across a reload, and a start with no
// network once the page has been visited.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { firstFrame, launch, openPage, pageDir, phone, serve } from './harness.mjs';
import { afterWholeGame, load, outDir, play, playWithShots, wholeGame, wholeGameScenes } from './play.mjs';

describe('the game on a phone in landscape, played by touch', () => {
  let server, browser, page, url;
  before(async () => {
    server = await serve(pageDir());
    url = server.url;
    browser = await launch();
    page = await openPage(browser, phone);
  });
  after(async () => {
    await browser?.close();
    await server?.stop();
  });

  test('the first frame replaces the loading screen and fills the screen at full resolution', async () => {
    await load(page, url, wholeGame);
    await page.waitForSelector('#loading.done', { timeout: 5000 });
    const c = await page.evaluate(() => {
      const r = canvas.getBoundingClientRect();
      return { x: r.x, y: r.y, w: r.width, h: r.height, pw: canvas.width, ph: canvas.height };
    });
    assert.deepEqual(c, { x: 0, y: 0, w: 844, h: 390, pw: 844 * phone.deviceScaleFactor, ph: 390 * phone.deviceScaleFactor },
      'the canvas covers the viewport and draws at devicePixelRatio');
  });

  test('a whole game by touch: the delivery order, then the drinks order', async () => {
    const shots = await playWithShots(page, wholeGame, outDir('phone'));
    const scenes = shots.map((s) => Number(/scene-(\d)/.exec(s)[1]));
    assert.deepEqual(scenes, wholeGameScenes, 'a screenshot of every scene visited, in order');
    const trace = page.lines.filter((l) => /^\[\d+\.\d+\] /.test(l));
    assert.ok(trace.some((l) => / pref lock 1$/.test(l)),
      'the trace on the console reports the drinks board opening ("pref lock 1")');
  });

  test('a reload keeps the saved keys: no policy question, the drinks board open', async () => {
    page.lines.length = 0;
    await page.reload();
    await firstFrame(page);
    await play(page, 'after a reload', afterWholeGame);
  });

  test('with no network, the visited page starts and plays from its offline cache', async () => {
    await page.evaluate(() => navigator.serviceWorker.ready);
    const cached = await page.evaluate(async () => (await caches.keys()).filter((k) => k.startsWith('foodtruck-')));
    assert.equal(cached.length, 1, `one build in the offline cache, found ${JSON.stringify(cached)}`);
    // Both: the browser reports no network, and the server is gone.
    await server.stop();
    await page.setOfflineMode(true);
    page.lines.length = 0;
    await page.reload();
    await firstFrame(page);
    await play(page, 'offline', afterWholeGame);
  });
});
