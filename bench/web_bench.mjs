// The web page's figures, each beside its reference from the same run (scripts/bench-web):
//   transfer size of .wasm + .js + .data, gzipped as a static host sends them;
//   navigation to the first frame, the game against the bare SDL2 program built the same way
//   and served the same way, as interleaved pairs in fresh browser contexts (no cache, no
//   offline cache), with the median ratio: when each program says its first frame is shown,
//   and when the browser has it on the screen;
//   frames a second in the busiest scene (delivery) with Chromium's software WebGL.
//   node bench/web_bench.mjs GAME_PAGE_DIR MINIMAL_PAGE_DIR [PAIRS]
import { readFileSync, statSync } from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import { desktop, launch, openPage, phone, serve } from '../tests/web/harness.mjs';

const [gameDir, minimalDir, pairsArg] = process.argv.slice(2);
if (!gameDir || !minimalDir) {
  console.error('usage: node bench/web_bench.mjs GAME_PAGE_DIR MINIMAL_PAGE_DIR [PAIRS]');
  process.exit(2);
}
const pairs = Number(pairsArg || 11);
const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const quartiles = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  const at = (p) => s[Math.min(s.length - 1, Math.floor(p * s.length))].toFixed(2);
  return `${at(0.25)}-${at(0.75)}`;
};
const mb = (n) => (n / 1e6).toFixed(2);

console.log('== transfer size (gzip level 6, as a static host compresses)');
let raw = 0, gz = 0;
for (const f of ['index.wasm', 'index.js', 'index.data']) {
  const file = path.join(gameDir, f);
  const size = statSync(file).size;
  const packed = gzipSync(readFileSync(file), { level: 6 }).length;
  raw += size;
  gz += packed;
  console.log(`${f.padEnd(11)} ${mb(size)} MB, gzipped ${mb(packed)} MB`);
}
console.log(`total       ${mb(raw)} MB, gzipped ${mb(gz)} MB (goal 5 MB)`);

// Navigation to the first frame, in ms: from the line the program prints when its first frame
// is shown (ns since 1970, from the same clock as performance.timeOrigin). The bare program
// prints it unasked; the game with --print-first-frame (QUERY). And when that frame is on the
// screen: the browser shows a canvas only once the animation frame that takes its drawing is
// committed (with software WebGL that waits for the GPU process to draw it), so the start of the
// animation frame after that one, by one rule for both programs. A canvas drawn inside an
// animation frame's callback (the game's main loop) is taken by that frame; one drawn in a task
// of its own (the bare program's main) by the next frame, one later.
async function firstFrameMs(browser, url, query) {
  const page = await openPage(browser, desktop);
  await page.evaluateOnNewDocument(() => {
    const raf = window.requestAnimationFrame.bind(window);
    let inFrame = false;
    window.requestAnimationFrame = (callback) => raf((time) => {
      inFrame = true;
      try {
        return callback(time);
      } finally {
        inFrame = false;
      }
    });
    const log = console.log.bind(console);
    let printed = false;
    console.log = (...args) => {
      if (!printed && /^first frame shown/.test(String(args[0]))) {
        printed = true;
        const frameAfter = () => raf(() => { window.firstFrameOnScreen = performance.now(); });
        if (inFrame) frameAfter();
        else raf(frameAfter);
      }
      log(...args);
    };
  });
  const shown = new Promise((resolve) => page.on('console', (m) => {
    const hit = /first frame shown at (\d+)/.exec(m.text());
    if (hit) resolve(Number(hit[1]) / 1e6);
  }));
  await page.goto(url + query);
  const at = await Promise.race([shown, new Promise((_, no) => setTimeout(() => no(new Error(`${url}: no first frame in 60 s`)), 60_000))]);
  await page.waitForFunction(() => window.firstFrameOnScreen !== undefined, { timeout: 60_000 });
  const [origin, onScreen] = await page.evaluate(() => [performance.timeOrigin, window.firstFrameOnScreen]);
  await page.browserContext().close();
  return { printed: at - origin, onScreen };
}

const game = await serve(gameDir);
const minimal = await serve(minimalDir);
const browser = await launch();
try {
  console.log(`== navigation to the first frame (${pairs} interleaved pairs, fresh contexts)`);
  await firstFrameMs(browser, minimal.url, '');  // warms the browser's own start-up
  const g = [], m = [];
  for (let i = 0; i < pairs; ++i) {
    m.push(await firstFrameMs(browser, minimal.url, ''));
    g.push(await firstFrameMs(browser, game.url, '?print-first-frame=1'));
  }
  for (const [what, key] of [['printed', 'printed'], ['on the screen', 'onScreen']]) {
    const gs = g.map((r) => r[key]), ms = m.map((r) => r[key]);
    const ratios = gs.map((x, i) => x / ms[i]);
    console.log(`${what}: game ${median(gs).toFixed(0)} ms, bare SDL2 program ${median(ms).toFixed(0)} ms: ` +
      `median ratio ${median(ratios).toFixed(2)}x [quartiles ${quartiles(ratios)}] (goal 1.5x)`);
  }
  const wait = (rs) => median(rs.map((r) => r.onScreen - r.printed)).toFixed(0);
  console.log(`from the print to the screen: game ${wait(g)} ms, bare SDL2 program ${wait(m)} ms`);

  console.log('== frames a second in the delivery scene (software WebGL, 5 s after it settles)');
  for (const [name, viewport] of [['phone 844x390 at 3x', phone], ['desktop 1280x720', desktop]]) {
    const page = await openPage(browser, viewport);
    await page.goto(`${game.url}?scene=2&seed=1`);
    await page.waitForFunction(() => window.foodtruck?.firstFrameAt !== undefined, { timeout: 60_000 });
    await new Promise((r) => setTimeout(r, 3000));
    const fps = await page.evaluate(() => new Promise((done) => {
      const f0 = window.foodtruck.frames, t0 = performance.now();
      setTimeout(() => done((window.foodtruck.frames - f0) * 1000 / (performance.now() - t0)), 5000);
    }));
    console.log(`${name}: ${fps.toFixed(1)} frames a second`);
    await page.browserContext().close();
  }
} finally {
  await browser.close();
  await game.stop();
  await minimal.stop();
}
