import { launch, openPage, phone, serve, pageDir } from './harness.mjs';
const server = await serve(pageDir());
const browser = await launch();
const page = await openPage(browser, phone);
const ev = async (e) => { const r = await page.cdp.send('Runtime.evaluate', { expression: e, awaitPromise: true, returnByValue: true }); if (r.exceptionDetails) throw new Error(JSON.stringify(r.exceptionDetails)); return r.result.value; };
await page.goto(server.url + '?autoplay=1&ads=nofill');
while (!(await ev('!!window.foodtruck'))) await new Promise(r => setTimeout(r, 20));
await ev('foodtruck.hold(), 1');
while (!(await ev('window.foodtruck.firstFrameAt != null'))) await new Promise(r => setTimeout(r, 50));
let last = -1;
for (let i = 0; i < 600; i++) {
  const a = await ev('foodtruck.step(1).then(() => JSON.stringify([foodtruck.audio, foodtruck.time.toFixed(3), foodtruck.scene()]))');
  const d = JSON.parse(a)[0].dropped;
  if (d !== last) { console.log(i, a); last = d; }
  if (d >= 3) break;
}
await browser.close(); await server.stop();
