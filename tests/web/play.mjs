// The whole game played in a page, with a screenshot of every scene it visits, and the short
// plays the tests run after a reload.
import { mkdirSync, rmSync } from 'node:fs';
import path from 'node:path';
import assert from 'node:assert/strict';
import { describeConsole, firstFrame, repo } from './harness.mjs';
import { loadScript, parseScript, Replay } from './replay.mjs';

export const wholeGame = loadScript(path.join(repo, 'tests/e2e/whole_game.txt'));

// A fresh folder for one run's screenshots: FOODTRUCK_WEB_OUT/NAME (default build-web/web-test).
export function outDir(name) {
  const dir = path.join(process.env.FOODTRUCK_WEB_OUT || path.join(repo, 'build-web/web-test'), name);
  rmSync(dir, { recursive: true, force: true });
  mkdirSync(dir, { recursive: true });
  return dir;
}

// Loads the page for SCRIPT and waits for the first frame. The query is the script's flags, with
// the trace on and, as the script runner has them headless, the house ads not filling unless
// the script says otherwise (a full-screen ad would stand in the script's way).
export async function load(page, url, script) {
  const query = new URLSearchParams(script.query);
  query.set('trace', '1');
  if (!query.has('ads')) query.set('ads', 'nofill');
  page.lines.length = 0;
  await page.goto(`${url}?${query}`);
  await firstFrame(page);
}

// A uniform picture (nothing drawn, a lost context) compresses to a few kilobytes; any scene of
// the game to far more.
const BLANK_BYTES = 30_000;

// Plays SCRIPT; on entering a scene, once it has run for three and a half seconds (past the
// loading overlay), writes NN-scene-S.png into SHOTS_DIR. Returns the screenshots' names.
export async function playWithShots(page, script, shotsDir) {
  const shots = [];
  let current = null;
  const shoot = async (scene) => {
    const name = `${String(shots.length + 1).padStart(2, '0')}-scene-${scene}.png`;
    const png = await page.screenshot({ path: path.join(shotsDir, name) });
    assert.ok(png.length > BLANK_BYTES, `the screenshot ${name} looks blank (${png.length} bytes)`);
    shots.push(name);
  };
  const replay = new Replay(page, script, {
    shotsDir,
    onCommand: async () => {
      const { scene, time } = await page.evaluate(() => ({ scene: window.foodtruck.scene(), time: window.foodtruck.time }));
      if (!current || current.scene !== scene) current = { scene, since: time, shot: false };
      else if (!current.shot && time - current.since >= 3.5) {
        current.shot = true;
        await shoot(scene);
      }
    },
  });
  try {
    await replay.run();
    await replay.holdFor(4);
    await shoot(await page.evaluate(() => window.foodtruck.scene()));
  } catch (e) {
    await page.screenshot({ path: path.join(shotsDir, 'failed.png') }).catch(() => {});
    e.message += describeConsole(page);
    throw e;
  }
  return shots;
}

// Plays a short TEXT script (no screenshots); failures name the test's own step.
export async function play(page, name, text) {
  const replay = new Replay(page, parseScript(name, text));
  try {
    await replay.run();
  } catch (e) {
    e.message += describeConsole(page);
    throw e;
  }
}

// After the whole game: a start keeps the answers to the policy and the ads question and the
// open drinks board, so Play leads straight to the boards and the drinks board opens.
export const afterWholeGame = `
wait-scene 0 20
expect-pref PolicyOff 100
expect-pref ConsentSet 1
expect-pref lock 1
wait 4
tap Play
wait-scene 1 2
wait 4
tap Shop2Board
wait-scene 5 2
`;

// The scenes a whole game visits, in order: the menu, the boards, the order, the kitchen, the
// oven, packing and payment, the boards, the drinks order, the menu.
export const wholeGameScenes = [0, 1, 2, 3, 4, 2, 1, 5, 0];
