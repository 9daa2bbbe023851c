// The game in a desktop browser window (1280x720, no touch): a whole game played with the mouse.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { desktop, launch, openPage, pageDir, serve } from './harness.mjs';
import { load, outDir, playWithShots, wholeGame, wholeGameScenes } from './play.mjs';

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

  test('a whole game with the mouse: the delivery order, then the drinks order', async () => {
    await load(page, server.url, wholeGame);
    const shots = await playWithShots(page, wholeGame, outDir('desktop'));
    assert.deepEqual(shots.map((s) => Number(/scene-(\d)/.exec(s)[1])), wholeGameScenes);
  });
});
