// SPDX-License-Identifier: GPL-2.0-or-later
// A small DevTools-protocol client: starts Debian's headless Chromium with the
// protocol on a pipe (no network port, no extra packages) and drives pages.
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

function chromiumOnPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch { /* next */ }
  }
  throw new Error('chromium is not on PATH');
}

export class Browser {
  static async launch() {
    const profile = mkdtempSync(join(tmpdir(), 'prallino-chromium-'));
    const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`, '--remote-debugging-pipe',
      '--window-size=1024,800', '--autoplay-policy=no-user-gesture-required', 'about:blank'];
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    const proc = spawn(chromiumOnPath(), args, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
    proc.stderr.resume();
    const browser = new Browser(proc, profile);
    await browser.send('Target.setDiscoverTargets', { discover: false });
    return browser;
  }

  constructor(proc, profile) {
    this.proc = proc;
    this.profile = profile;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = new Set();
    let buffer = '';
    proc.stdio[4].setEncoding('utf8');
    proc.stdio[4].on('data', (chunk) => {
      buffer += chunk;
      let end;
      while ((end = buffer.indexOf('\0')) >= 0) {
        const message = JSON.parse(buffer.slice(0, end));
        buffer = buffer.slice(end + 1);
        this.dispatch(message);
      }
    });
    proc.on('exit', () => {
      for (const { reject } of this.pending.values()) reject(new Error('chromium ended'));
      this.pending.clear();
    });
  }

  dispatch(message) {
    if (message.id !== undefined) {
      const waiting = this.pending.get(message.id);
      if (!waiting) return;
      this.pending.delete(message.id);
      if (message.error) waiting.reject(new Error(`${waiting.method}: ${message.error.message}`));
      else waiting.resolve(message.result);
      return;
    }
    for (const listener of this.listeners) listener(message);
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, method });
      this.proc.stdio[3].write(JSON.stringify(message) + '\0');
    });
  }

  async newPage() {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(this, sessionId, targetId);
    await page.init();
    return page;
  }

  // Closes the browser (killing it by its id if it does not end) and removes its profile.
  async close() {
    const ended = this.proc.exitCode === null ? new Promise((r) => this.proc.once('exit', r)) : Promise.resolve();
    this.send('Browser.close').catch(() => {});
    let timer;
    const hung = await Promise.race([ended.then(() => false), new Promise((r) => { timer = setTimeout(() => r(true), 5000); })]);
    clearTimeout(timer);
    if (hung) {
      this.proc.kill('SIGKILL');
      await ended;
    }
    try {
      rmSync(this.profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
    } catch { /* a helper process still writing: the folder is in tmp */ }
  }

}

// Named keys as the browser's key events give them: key value, code, Windows key code, text.
const kKeys = {
  RET: ['Enter', 'Enter', 13, '\r'], ESC: ['Escape', 'Escape', 27], SPACE: [' ', 'Space', 32, ' '],
  BS: ['Backspace', 'Backspace', 8], TAB: ['Tab', 'Tab', 9], UP: ['ArrowUp', 'ArrowUp', 38],
  DOWN: ['ArrowDown', 'ArrowDown', 40], LEFT: ['ArrowLeft', 'ArrowLeft', 37], RIGHT: ['ArrowRight', 'ArrowRight', 39],
  PGUP: ['PageUp', 'PageUp', 33], PGDN: ['PageDown', 'PageDown', 34], HOME: ['Home', 'Home', 36], END: ['End', 'End', 35],
  F1: ['F1', 'F1', 112], F10: ['F10', 'F10', 121],
};

export class Page {
  constructor(browser, sessionId, targetId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.targetId = targetId;
    this.errors = [];
    this.events = [];
    this.waiters = [];
    browser.listeners.add((message) => {
      if (message.sessionId !== this.sessionId) return;
      this.onEvent(message);
    });
  }

  async init() {
    await Promise.all(['Page.enable', 'Runtime.enable', 'Log.enable', 'Performance.enable'].map((m) => this.send(m)));
  }

  onEvent({ method, params }) {
    if (method === 'Runtime.exceptionThrown') this.errors.push(params.exceptionDetails.exception?.description || params.exceptionDetails.text);
    if (method === 'Runtime.consoleAPICalled' && (params.type === 'error' || params.type === 'assert')) {
      this.errors.push('console.' + params.type + ': ' + params.args.map((a) => a.value ?? a.description).join(' '));
    }
    if (method === 'Log.entryAdded' && params.entry.level === 'error') this.errors.push('log: ' + params.entry.text + ' ' + (params.entry.url || ''));
    this.waiters = this.waiters.filter((w) => {
      if (w.method !== method) return true;
      w.resolve(params);
      return false;
    });
  }

  send(method, params = {}) { return this.browser.send(method, params, this.sessionId); }

  waitFor(method, timeoutMs = 30000) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error('timed out waiting for ' + method)), timeoutMs);
      this.waiters.push({ method, resolve: (p) => { clearTimeout(timer); resolve(p); } });
    });
  }

  async goto(url) {
    const loaded = this.waitFor('Page.loadEventFired');
    await this.send('Page.navigate', { url });
    await loaded;
  }

  async reload() {
    const loaded = this.waitFor('Page.loadEventFired');
    await this.send('Page.reload', { ignoreCache: true });
    await loaded;
  }

  // Evaluates an expression in the page (awaiting a promise) and returns its value.
  async evaluate(expression, timeoutMs = 120000) {
    let timer;
    const result = await Promise.race([
      this.send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true }),
      new Promise((_, reject) => { timer = setTimeout(() => reject(new Error('evaluate timed out: ' + expression)), timeoutMs); }),
    ]).finally(() => clearTimeout(timer));
    if (result.exceptionDetails) throw new Error(result.exceptionDetails.exception?.description || result.exceptionDetails.text);
    return result.result.value;
  }

  // Waits until the expression is truthy in the page.
  async until(expression, timeoutMs = 30000, stepMs = 50) {
    const end = Date.now() + timeoutMs;
    for (;;) {
      const value = await this.evaluate(expression);
      if (value) return value;
      if (Date.now() > end) throw new Error('timed out: ' + expression);
      await new Promise((r) => setTimeout(r, stepMs));
    }
  }

  // Presses and releases a key: a script key name (RET, LEFT, F1 …) or one character.
  async key(name, modifiers = 0) {
    const named = kKeys[name];
    const [key, code, keyCode, text] = named || [name, '', name.toUpperCase().charCodeAt(0), name];
    const base = { key, code, windowsVirtualKeyCode: keyCode, modifiers };
    await this.send('Input.dispatchKeyEvent', { type: text && !modifiers ? 'keyDown' : 'rawKeyDown', text: modifiers ? undefined : text, ...base });
    await this.send('Input.dispatchKeyEvent', { type: 'keyUp', ...base });
  }

  async type(text) {
    for (const c of text) await this.key(c);
  }

  async mouse(type, x, y, button = 'left') {
    const held = { left: 1, right: 2, middle: 4 }[button] || 0;
    await this.send('Input.dispatchMouseEvent', { type, x, y, button, buttons: type === 'mousePressed' ? held : 0, clickCount: 1 });
  }

  async click(x, y) {
    await this.mouse('mousePressed', x, y);
    await this.mouse('mouseReleased', x, y);
  }

  // A phone's screen of width x height CSS pixels, with touch instead of a mouse.
  async emulatePhone(width, height) {
    await this.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: 2, mobile: true });
    await this.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  }

  // One finger: down, moved by (dx, dy) in steps, up; a tap when it does not move.
  async touchDrag(x, y, dx, dy, steps = 6, stepMs = 30) {
    await this.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
    for (let i = 1; i <= steps && (dx || dy); i++) {
      await this.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: x + (dx * i) / steps, y: y + (dy * i) / steps }] });
      await new Promise((r) => setTimeout(r, stepMs));
    }
    await this.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }

  async tap(x, y) { await this.touchDrag(x, y, 0, 0); }

  // The box of the first element the selector finds: { left, top, width, height }.
  async box(selector) {
    return this.evaluate(`(() => { const r = document.querySelector(${JSON.stringify(selector)}).getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width, height: r.height }; })()`);
  }

  // The processor time the page's main thread has used so far, in seconds.
  async cpuSeconds() {
    const { metrics } = await this.send('Performance.getMetrics');
    return metrics.find((m) => m.name === 'ThreadTime').value;
  }

  // Waits ms on the page's own clock: a timer of the page, which fires after the program's own
  // timers that are due before it, however slowly a busy machine runs the page.
  async wait(ms) {
    await this.evaluate(`new Promise((r) => setTimeout(() => r(true), ${ms}))`);
  }

  async screenshot() {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    return Buffer.from(data, 'base64');
  }

  async close() {
    await this.browser.send('Target.closeTarget', { targetId: this.targetId });
  }
}
