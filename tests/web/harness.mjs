// What the browser tests and the web benchmark share: the page's folder served on 127.0.0.1,
// Debian's Chromium started headless through puppeteer-core, a page in a phone or desktop
// viewport with its console collected, and pointer input sent as real touch or mouse events.
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

export const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');

// The page's folder: FOODTRUCK_WEB_PAGE, else build-web/page of this checkout.
export function pageDir() {
  const dir = process.env.FOODTRUCK_WEB_PAGE || path.join(repo, 'build-web/page');
  if (!existsSync(path.join(dir, 'index.html')))
    throw new Error(`${dir}/index.html does not exist: build the page first (scripts/web)`);
  return dir;
}

// A phone held in landscape, and a desktop window.
export const phone = { width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true };
export const desktop = { width: 1280, height: 720, deviceScaleFactor: 1, isMobile: false, hasTouch: false };

// Serves DIR with scripts/web-serve.py on a free port; resolves to {url, stop()}.
export function serve(dir) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(repo, 'scripts/web-serve.py'), '--port', '0', '--quiet', dir],
      { stdio: ['ignore', 'pipe', 'inherit'] });
    let out = '';
    server.on('error', reject);
    server.on('exit', (code) => reject(new Error(`web-serve.py exited with status ${code} before serving`)));
    server.stdout.on('data', (d) => {
      out += d;
      const m = /at (http:\/\/127\.0\.0\.1:\d+\/)/.exec(out);
      if (m) {
        server.removeAllListeners('exit');
        resolve({
          url: m[1],
          stop: () => new Promise((done) => {
            if (server.exitCode !== null || server.signalCode !== null) return done();
            server.once('exit', () => done());
            server.kill();
          }),
        });
      }
    });
  });
}

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const p of ['/usr/bin/chromium', '/usr/bin/chromium-browser'])
    if (existsSync(p)) return p;
  throw new Error('no Chromium found: apt-get install chromium, or set CHROMIUM to its binary');
}

// Debian's Chromium, headless with software WebGL, in a profile of its own that is removed on close.
// Sound waits for the page's first touch, click or key, as on a phone (the policy headless
// Chromium has by default, named so that no default can change it).
export async function launch() {
  const profile = mkdtempSync(path.join(tmpdir(), 'foodtruck-chromium-'));
  const args = [
    '--headless', '--disable-gpu', '--enable-unsafe-swiftshader', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--autoplay-policy=document-user-activation-required',
  ];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(), headless: true, userDataDir: profile, args,
    protocolTimeout: 120_000,
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// A page in its own browser context (its own storage, caches and service workers) with VIEWPORT
// and, for a touch viewport, touch emulation. page.lines holds every console line, page.errors
// the page's uncaught errors.
export async function openPage(browser, viewport) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  page.lines = [];
  page.errors = [];
  page.on('console', (m) => page.lines.push(m.text()));
  page.on('pageerror', (e) => page.errors.push(String(e)));
  await page.setViewport(viewport);
  page.cdp = await page.createCDPSession();
  if (viewport.hasTouch)
    await page.cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  page.pointer = viewport.hasTouch ? touchPointer(page.cdp) : mousePointer(page.cdp);
  return page;
}

// Pointer input in page (CSS) pixels as the browser's own events: touches or the left mouse button.
function touchPointer(cdp) {
  const point = (x, y, id = 0) => ({ x, y, id, radiusX: 4, radiusY: 4, force: 1 });
  return {
    kind: 'touch',
    down: (x, y, id) => cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point(x, y, id)] }),
    move: (x, y, id) => cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [point(x, y, id)] }),
    up: () => cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] }),
    // Several fingers at once: POINTS is every finger that is down after the event.
    touches: (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points.map((p) => point(p.x, p.y, p.id)) }),
  };
}

function mousePointer(cdp) {
  let at = { x: 0, y: 0 };
  const send = (type, x, y, buttons) => {
    at = { x, y };
    return cdp.send('Input.dispatchMouseEvent', { type, x, y, button: type === 'mouseMoved' && !buttons ? 'none' : 'left', buttons, clickCount: 1 });
  };
  return {
    kind: 'mouse',
    // A mouse comes to a place before it presses there.
    down: async (x, y) => {
      await send('mouseMoved', x, y, 0);
      await send('mousePressed', x, y, 1);
    },
    move: (x, y) => send('mouseMoved', x, y, 1),
    up: () => send('mouseReleased', at.x, at.y, 0),
  };
}

export async function pressKey(page, key) {
  const keys = { back: { key: 'Escape', code: 'Escape', windowsVirtualKeyCode: 27 } };
  const k = keys[key];
  if (!k) throw new Error(`no key "${key}"`);
  await page.cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', ...k });
  await page.cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...k });
}

// FN(...ARGS) run in the page, as the page's own script: puppeteer's page.evaluate counts as a
// gesture of the player's (it unlocks the sound), this does not. Resolves to FN's value.
export async function peek(page, fn, ...args) {
  const r = await page.cdp.send('Runtime.evaluate', {
    expression: `(${fn})(...${JSON.stringify(args)})`, awaitPromise: true, returnByValue: true,
  });
  if (r.exceptionDetails)
    throw new Error(`in the page: ${r.exceptionDetails.exception?.description || r.exceptionDetails.text}`);
  return r.result.value;
}

// Waits (in real time, at most TIMEOUT_MS) until FN(...ARGS), run by peek, is true.
export async function waitUntil(page, timeoutMs, fn, ...args) {
  const deadline = Date.now() + timeoutMs;
  while (!(await peek(page, fn, ...args))) {
    if (Date.now() > deadline) return false;
    await new Promise((r) => setTimeout(r, 20));
  }
  return true;
}

// Waits (in real time, at most TIMEOUT_MS) for the game's first frame; returns the test API's
// firstFrameAt. Fails with the page's errors and its last console lines. No gesture: the
// sound stays locked until the test's first touch, click or key.
export async function firstFrame(page, timeoutMs = 60_000) {
  if (!await waitUntil(page, timeoutMs, () => window.foodtruck?.firstFrameAt != null)) {
    const status = await peek(page, () => document.getElementById('status')?.textContent).catch(() => '?');
    throw new Error(`no first frame within ${timeoutMs / 1000} s; loading screen says "${status}"` +
      describeConsole(page));
  }
  return peek(page, () => window.foodtruck.firstFrameAt);
}

// Hides the page's tab (its window minimised, as a phone does on leaving the app: the page's
// visibilityState turns 'hidden' and it gets no frames), or shows it again.
export async function setHidden(page, hidden) {
  const { windowId } = await page.cdp.send('Browser.getWindowForTarget');
  await page.cdp.send('Browser.setWindowBounds', { windowId, bounds: { windowState: hidden ? 'minimized' : 'normal' } });
  if (!await waitUntil(page, 10_000, (h) => document.hidden === h, hidden))
    throw new Error(`the page's tab is still ${hidden ? 'visible' : 'hidden'} 10 s after it was ${hidden ? 'minimised' : 'restored'}`);
}

export function describeConsole(page, last = 15) {
  const errors = page.errors.length ? `\npage errors:\n  ${page.errors.join('\n  ')}` : '';
  return `${errors}\nlast console lines:\n  ${page.lines.slice(-last).join('\n  ')}`;
}

// The game's state through its test API (window.foodtruck).
export const game = {
  frames: (page) => page.evaluate(() => window.foodtruck.frames),
  time: (page) => page.evaluate(() => window.foodtruck.time),
  scene: (page) => page.evaluate(() => window.foodtruck.scene()),
  pref: (page, key) => page.evaluate((k) => window.foodtruck.pref(k), key),
};
