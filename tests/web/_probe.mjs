import { launch, openPage, phone, serve, pageDir, peek, waitUntil, firstFrame, setHidden } from './harness.mjs';
const server = await serve(pageDir());
const browser = await launch();
const page = await openPage(browser, { ...phone, deviceScaleFactor: 1 });
await page.goto(server.url);
await firstFrame(page);
await page.pointer.down(4, 4); await page.pointer.up();
await peek(page, () => {
  const seen = window.seen = { clock: [], changes: [] };
  const now = () => ({ clockAt: window.foodtruck.clockAt, time: window.foodtruck.time, frames: window.foodtruck.frames });
  document.addEventListener('visibilitychange', () => seen.changes.push({ hidden: document.hidden, at: performance.now(), ...now() }));
  (function frame() { const c = now(); if (c.clockAt !== seen.clock.at(-1)?.clockAt) seen.clock.push(c); requestAnimationFrame(frame); })();
});
for (let k = 0; k < 10; k++) {
  await setHidden(page, true);
  await new Promise((r) => setTimeout(r, 300));
  await setHidden(page, false);
  const t = await peek(page, () => window.foodtruck.time);
  await waitUntil(page, 30_000, (t) => window.foodtruck.time > t + 0.2, t);
  const { clock, changes } = await peek(page, () => window.seen);
  const [hide, show] = changes.slice(-2);
  const hiddenFor = show.at - hide.at;
  let worst = -1e9, w;
  const before = clock.filter((c) => c.clockAt <= hide.at).slice(-3);
  for (const c of clock.filter((c) => c.clockAt > show.at)) {
    const shown = (c.clockAt - hide.clockAt - hiddenFor) / 1000;
    const ex = (c.time - hide.time - shown) * 60;
    if (ex > worst) { worst = ex; w = { c, shown }; }
  }
  console.log(k, 'excess steps', worst.toFixed(2), JSON.stringify({ hide, show, w, before, after: clock.filter((c) => c.clockAt > hide.at).slice(0, 4) }));
}
await browser.close(); await server.stop();
