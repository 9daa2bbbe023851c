// Plays an input script of tests/e2e/ in the browser, the way the headless script runner plays
// it, but through the page: every press, move and release is a real touch or mouse event at the
// page position the game reports for the object, waits poll the game's test API frame by frame,
// and wait-step reads the trace from the console (the page must be loaded with ?trace=1).
// Times and timeouts are in game seconds, as in the runner.
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { pressKey } from './harness.mjs';

const SWITCHES = new Set(['--trace', '--autoplay', '--ads-panel']);

// An input script: its commands with their lines, and its "# args:" line as a page query.
export function loadScript(file) {
  return parseScript(file, readFileSync(file, 'utf8'));
}

// The same from TEXT, named FILE in messages.
export function parseScript(file, text) {
  const lines = text.split('\n');
  const query = new URLSearchParams();
  const args = /^# args:(.*)$/.exec(lines[0] || '');
  if (args) {
    const words = args[1].trim().split(/\s+/).filter(Boolean);
    for (let i = 0; i < words.length; ++i) {
      if (!words[i].startsWith('--')) throw new Error(`${file}:1: "${words[i]}" is not a flag`);
      if (SWITCHES.has(words[i])) query.append(words[i].slice(2), '1');
      else query.append(words[i].slice(2), words[++i]);
    }
  }
  const commands = [];
  lines.forEach((text, i) => {
    const words = text.replace(/#.*/, '').trim().split(/\s+/).filter(Boolean);
    if (words.length) commands.push({ line: i + 1, op: words[0], args: words.slice(1), text: text.trim() });
  });
  return { file, name: path.basename(file, '.txt'), query, commands };
}

const FRAME = 1 / 60;
// A wait looks again every this many steps (50 ms of game time).
const CHECK_STEPS = 3;

export class Replay {
  // PAGE from harness.openPage, loaded with ?trace=1; ON_COMMAND(command, replay) runs before
  // each command (the tests take their scene screenshots there).
  constructor(page, script, { shotsDir, onCommand } = {}) {
    this.page = page;
    this.script = script;
    this.shotsDir = shotsDir;
    this.onCommand = onCommand;
    this.command = -1;
    this.steps = [];  // [command index when seen, Class.Name]
    this.consumed = 0;
    this.seenLines = 0;
  }

  api(fn, ...args) { return this.page.evaluate(fn, ...args); }

  // The step lines of the trace that arrived since the last look.
  collectSteps() {
    const lines = this.page.lines;
    for (; this.seenLines < lines.length; ++this.seenLines) {
      const m = /^\[[\d.]+\] step (\S+)/.exec(lines[this.seenLines]);
      if (m) this.steps.push([this.command, m[1]]);
    }
  }

  // Runs N fixed steps of the game's held clock (one display frame) and resolves after them.
  step(n = 1) {
    return this.api((n) => window.foodtruck.step(n), n);
  }

  nextFrame() { return this.step(1); }

  time() { return this.api(() => window.foodtruck.time); }

  // Runs frames until READY() holds, for at most LIMIT game seconds (and a generous real-time
  // bound, should the game stop advancing); throws `timed out ... waiting for WHAT`.
  async waitFor(ready, limit, what) {
    const end = (await this.time()) + limit;
    const realEnd = Date.now() + Math.max(30, 4 * limit) * 1000;
    for (;;) {
      if (await ready()) return;
      const t = await this.time();
      if (t + 1e-9 >= end) throw new Error(`timed out after ${limit} s waiting for ${what}`);
      if (Date.now() > realEnd) throw new Error(`the game stalled (game time ${t.toFixed(2)} s) waiting for ${what}`);
      await this.step(CHECK_STEPS);
      this.collectSteps();
    }
  }

  async holdFor(seconds) {
    const end = (await this.time()) + seconds;
    for (let t = await this.time(); t + 1e-9 < end; t = await this.time())
      await this.step(Math.max(1, Math.round((end - t) / FRAME)));
  }

  worldToPage(x, y) { return this.api((x, y) => window.foodtruck.worldToPage(x, y), x, y); }

  async pressPoint(name, what) {
    const p = await this.api((n) => window.foodtruck.objectPage(n), name);
    if (!p) throw new Error(`no active object or button named "${name}" to ${what}`);
    return p;
  }

  // The game's clock is held while the script runs: each frame of the script is one fixed step
  // of the game, as for the script runner, however slowly the browser draws.
  async run() {
    await this.api(() => window.foodtruck.hold());
    try {
      await this.runCommands();
    } finally {
      await this.api(() => window.foodtruck.release()).catch(() => {});
    }
  }

  async runCommands() {
    const cmds = this.script.commands;
    for (let i = 0; i < cmds.length; ++i) {
      this.command = i;
      const c = cmds[i];
      if (this.onCommand) await this.onCommand(c, this);
      if (process.env.FOODTRUCK_WEB_VERBOSE) {
        const real = ((Date.now() - (this.startedAt ??= Date.now())) / 1000).toFixed(1);
        console.log(`${this.script.name}:${c.line}: ${c.text}  (${real} s, game ${(await this.time()).toFixed(1)} s)`);
      }
      try {
        if ((await this.exec(c, i)) === 'quit') return;
      } catch (e) {
        e.message = `${this.script.file}:${c.line}: ${c.text}: ${e.message}`;
        throw e;
      }
    }
  }

  async exec(c, i) {
    const a = c.args;
    const num = (k) => {
      const v = Number(a[k]);
      if (a[k] === undefined || !Number.isFinite(v)) throw new Error(`argument ${k + 1} is not a number`);
      return v;
    };
    const timeout = (k) => (a.length > k ? num(k) : 60);
    const pointer = this.page.pointer;
    switch (c.op) {
      case 'wait': return this.holdFor(num(0));
      case 'wait-scene': {
        const n = num(0);
        await this.waitFor(async () => (await this.api(() => window.foodtruck.scene())) === n,
          timeout(1), `scene ${n} (current scene ${await this.api(() => window.foodtruck.scene())})`);
        return this.nextFrame();
      }
      case 'wait-draggable':
        return this.waitFor(() => this.api((n) => window.foodtruck.isDraggable(n), a[0]), timeout(1),
          `${a[0]} to become draggable`);
      case 'wait-enabled':
        return this.waitFor(() => this.api((n) => window.foodtruck.isEnabled(n), a[0]), timeout(1),
          `the button ${a[0]} to be enabled`);
      case 'wait-step':
        this.collectSteps();
        return this.waitFor(async () => {
          // Steps of the previous command count too; one step satisfies one wait-step.
          for (let k = this.consumed; k < this.steps.length; ++k) {
            const [cmd, name] = this.steps[k];
            if (cmd + 1 < i) continue;
            if (name === a[0] || name.slice(name.indexOf('.') + 1) === a[0]) {
              this.consumed = k + 1;
              return true;
            }
          }
          return false;
        }, timeout(1), `step ${a[0]} in the trace`);
      case 'press': case 'move': case 'tap-at': {
        const p = await this.worldToPage(num(0), num(1));
        await (c.op === 'move' ? pointer.move(p.x, p.y) : pointer.down(p.x, p.y));
        await this.nextFrame();
        if (c.op === 'tap-at') {
          await this.holdFor(0.1);
          await pointer.up();
          await this.nextFrame();
        }
        return;
      }
      case 'release':
        await pointer.up();
        return this.nextFrame();
      case 'press-on': case 'tap': {
        const p = await this.pressPoint(a[0], 'press');
        await pointer.down(p.x, p.y);
        await this.nextFrame();
        if (c.op === 'tap') {
          await this.holdFor(0.1);
          await pointer.up();
          await this.nextFrame();
        }
        return;
      }
      case 'drag': return this.drag(a[0], num(1), num(2), a.length > 3 ? num(3) : 0.5);
      case 'key':
        await pressKey(this.page, a[0]);
        return this.nextFrame();
      case 'expect-scene': {
        const s = await this.api(() => window.foodtruck.scene());
        if (s !== num(0)) throw new Error(`expected scene ${a[0]}, found scene ${s}`);
        return;
      }
      case 'expect-pref': {
        const v = await this.api((k) => window.foodtruck.pref(k), a[0]);
        const found = v === null || v === undefined ? 'absent' : String(v);
        if (found !== a[1]) throw new Error(`expected pref ${a[0]} ${a[1]}, found ${found}`);
        return;
      }
      case 'expect-state': {
        const v = await this.api((f) => window.foodtruck.state(f), a[0]);
        if (v === null || v === undefined) throw new Error(`no game-state field named "${a[0]}"`);
        if (String(v) !== a[1]) throw new Error(`expected ${a[0]} ${a[1]}, found ${v}`);
        return;
      }
      case 'expect-pos': {
        const p = await this.api((n) => window.foodtruck.position(n), a[0]);
        if (!p) throw new Error(`no active object named "${a[0]}"`);
        const tol = a.length > 3 ? num(3) : 0.01;
        if (Math.abs(p.x - num(1)) > tol || Math.abs(p.y - num(2)) > tol)
          throw new Error(`expected ${a[0]} at (${a[1]}, ${a[2]}) within ${tol}, found (${p.x}, ${p.y})`);
        return;
      }
      case 'screenshot':
        if (this.shotsDir) await this.page.screenshot({ path: path.join(this.shotsDir, path.basename(a[0])) });
        return;
      case 'quit': return 'quit';
      default: throw new Error(`unknown command "${c.op}"`);
    }
  }

  // As the runner: press on the item's collider, then move the pointer by what the item must
  // travel (the item keeps its grab offset), one step a frame, and release at the end.
  async drag(name, x, y, seconds) {
    const pointer = this.page.pointer;
    const s = await this.pressPoint(name, 'drag');
    const { press, item } = await this.api((n, s) => ({
      press: window.foodtruck.pageToWorld(s.x, s.y), item: window.foodtruck.position(n),
    }), name, s);
    if (!item) throw new Error(`no active object named "${name}" to drag`);
    const end = { x: press.x + (x - item.x), y: press.y + (y - item.y) };
    const [from, to] = [s, await this.worldToPage(end.x, end.y)];
    await pointer.down(from.x, from.y);
    await this.nextFrame();
    const frames = Math.max(1, Math.round(seconds / FRAME));
    for (let f = 1; f <= frames; ++f) {
      const k = f / frames;
      await pointer.move(from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k);
      await this.nextFrame();
    }
    await pointer.up();
    await this.nextFrame();
  }
}
