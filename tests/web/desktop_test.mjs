// The game in a desktop browser window (1280x720, no touch), played with the mouse: a whole
// drinks order, its drags and taps through to the payment and home (the whole game is the
// phone's test; this one keeps CI short).
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { desktop, launch, openPage, pageDir, repo, serve } from './harness.mjs';
import { loadScript } from './replay.mjs';
import { load, outDir, playWithShots } from './play.mjs';

const drinksOrder = loadScript(path.join(repo, 'tests/e2e/drinks_order.txt'));

describe('the game in a desktop window, played with the mouse', () => {
  let server, browser, page;
  before(async () => {
    server = await serve(pageDir());
    browser = await launch();
    page = await openPage(browser, desktop);
  });
  after(async () => {
    await browser?.close();
    await server?.stop();
  });

  test('a drinks order with the mouse, from the cups to the payment and home', async () => {
    await load(page, server.url, drinksOrder);
    const shots = await playWithShots(page, drinksOrder, outDir('desktop'));
    assert.deepEqual(shots.map((s) => Number(/scene-(\d)/.exec(s)[1])), [5, 0]);
  });
});
