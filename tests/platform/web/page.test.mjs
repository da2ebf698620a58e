// SPDX-License-Identifier: GPL-2.0-or-later
// The page in a real headless Chromium: scripted runs give the native program's
// files to the byte; real key and mouse input plays a game to the emergency stop;
// the high scores live on in the browser's storage; an idle page costs next to
// nothing. Run by tools/test-web.sh, which builds and serves the page.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { copyFileSync, cpSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync, mkdirSync, statSync, utimesSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { deflateSync } from 'node:zlib';
import { join } from 'node:path';
import { Browser } from './cdp.mjs';

const base = process.env.PRALLINO_WEB_URL;        // the served page, ending in /
const site = process.env.PRALLINO_WEB_SITE;       // the served folder (the tests put scripts there)
const native = process.env.PRALLINO_BIN;          // the native program of the same sources
const source = process.env.PRALLINO_SOURCE;
const kClock = '1991-03-05 14:30:00.00';
const kResultsBytes = 10340;

let browser;
const pages = [];
before(async () => { browser = await Browser.launch(); });
after(async () => {
  await browser.close();
});

// The page (or the copy of it in the folder at, ending in /) with the query.
async function openPage(query, at = '') {
  const page = await browser.newPage();
  pages.push(page);
  await page.goto(base + at + 'index.html' + query);
  return page;
}

// Every file in a folder (and its subfolders), by relative name.
function folderFiles(dir, prefix = '', out = {}) {
  for (const name of readdirSync(dir)) {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) folderFiles(path, prefix + name + '/', out);
    else out[prefix + name] = readFileSync(path);
  }
  return out;
}

async function pageFiles(page) {
  const files = await page.evaluate(`(() => {
    const out = {};
    for (const [name, data] of Object.entries(prallino.files())) {
      let s = '';
      for (let i = 0; i < data.length; i += 8192) s += String.fromCharCode.apply(null, data.subarray(i, i + 8192));
      out[name] = btoa(s);
    }
    return out;
  })()`);
  return Object.fromEntries(Object.entries(files).map(([k, v]) => [k, Buffer.from(v, 'base64')]));
}

// The page's standard output is a terminal (the text screen shows its colours), the
// native run's a pipe: the same text once the terminal's codes are taken out.
// (The page ends its last line when the run ends, also one that holds nothing but codes.)
const plainText = (text) => text.replace(/(^|\n)(\x1b\[[0-9;]*[A-Za-z])+\n$/, '$1').replace(/\x1b\[[0-9;]*[A-Za-z]/g, '');

// One scripted run natively and in the page, with the same options: the same exit
// code, output and files (shots, dumps, trace, sound log, high scores) to the byte.
async function compareRun(name, script, options) {
  const scriptFile = `${name}.txt`;
  writeFileSync(join(site, 'scripts', scriptFile), script);
  const dir = mkdtempSync(join(tmpdir(), 'prallino-native-'));
  try {
    writeFileSync(join(dir, scriptFile), script);
    const args = ['--headless', '--script', scriptFile, '--trace', 'trace.jsonl', '--sound-log', 'sound.log'];
    for (const [k, v] of Object.entries(options)) args.push('--' + k, v);
    let code = 0, stdout = '', stderr = '';
    try {
      stdout = execFileSync(native, args, { cwd: dir, encoding: 'latin1', stdio: ['ignore', 'pipe', 'pipe'] });
    } catch (e) {
      code = e.status; stdout = e.stdout; stderr = e.stderr;
    }
    const expected = folderFiles(dir);

    const query = new URLSearchParams({ headless: '1', script: 'scripts/' + scriptFile, trace: '1', 'sound-log': '1', ...options });
    const page = await openPage('?' + query);
    const pageCode = await page.evaluate('prallino.done');
    assert.equal(pageCode, code, `${name}: exit code`);
    assert.equal(plainText(await page.evaluate('prallino.stdout()')), Buffer.from(stdout, 'latin1').toString('utf8'), `${name}: stdout`);
    assert.equal(await page.evaluate('prallino.stderr()'), Buffer.from(stderr, 'latin1').toString('utf8'), `${name}: stderr`);
    const got = await pageFiles(page);
    assert.deepEqual(Object.keys(got).sort(), Object.keys(expected).sort(), `${name}: the files written`);
    for (const file of Object.keys(expected)) {
      assert.ok(got[file].equals(expected[file]), `${name}: ${file} differs from the native program's`);
    }
    await page.close();
    return Object.keys(expected);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

const scripts = (name) => readFileSync(join(source, 'tests/program/scripts', name), 'utf8');

test('scripted runs in the page write what the native program writes', async (t) => {
  mkdirSync(join(site, 'scripts'), { recursive: true });
  const cases = [
    ['title_vga', 'wait 100\nshot title.png\n', { adapter: 'vga', clock: kClock }],
    ['title_ega', 'wait 100\nshot title.png\n', { adapter: 'ega', clock: kClock }],
    ['title_cga', 'wait 100\nshot title.png\n', { adapter: 'cga', clock: kClock }],
    ['whole_game', scripts('whole_game.txt'), { adapter: 'vga', clock: kClock }],
    ['mouse_game', scripts('mouse_game.txt'), { adapter: 'ega', clock: kClock }],
    ['two_games', scripts('two_games.txt'), { adapter: 'ega', clock: kClock }],
    ['minute_game', scripts('minute_game.txt'), { adapter: 'ega', clock: kClock }],
    ['small_heap', 'wait 200\nkey SPACE\nwait 500\n', { clock: kClock, 'heap-limit': '20000' }],
  ];
  for (const [name, script, options] of cases) {
    await t.test(name, async () => {
      const files = await compareRun(name, script, options);
      assert.ok(files.includes('trace.jsonl') && files.includes('sound.log'), `${name}: ${files}`);
    });
  }
});

// A run in the page on its real clock, recorded: the native program replays the journal
// headless to the same trace and PRALLINO.RES, and so does the page, fetching the journal.
test('a journal recorded in the page replays natively and in the page', async () => {
  const script = 'wait 200\nkey SPACE\nwait 50\nkey RET\nwait 50\nkey RET\nwait 50\ntype Jo\nkey RET\n' +
    'wait 50\nkey SPACE\nwait 50\nkey RET\nwait 50\nkey RET\nwait 2000\nkey Q\n';
  writeFileSync(join(site, 'scripts', 'journal.txt'), script);
  const page = await openPage('?' + new URLSearchParams({ script: 'scripts/journal.txt', record: 'run.jnl', trace: '1' }));
  const code = await page.evaluate('prallino.done');
  assert.equal(code, 2, await page.evaluate('prallino.stderr()'));
  const recorded = await pageFiles(page);
  await page.close();
  assert.ok(recorded['run.jnl'] && recorded['trace.jsonl'] && recorded['PRALLINO.RES'], Object.keys(recorded).join(' '));

  const dir = mkdtempSync(join(tmpdir(), 'prallino-replay-'));
  try {
    writeFileSync(join(dir, 'run.jnl'), recorded['run.jnl']);
    const run = spawnSync(native, ['--headless', '--replay', 'run.jnl', '--trace', 'trace.jsonl', '--replay-output', 'kept'], { cwd: dir });
    assert.equal(run.status, code, String(run.stderr));
    for (const file of ['trace.jsonl', 'kept/PRALLINO.RES']) {
      assert.ok(readFileSync(join(dir, file)).equals(recorded[file.replace('kept/', '')]), `native replay: ${file} differs from the page's`);
    }
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }

  writeFileSync(join(site, 'scripts', 'journal.jnl'), recorded['run.jnl']);
  const replay = await openPage('?headless&replay=scripts/journal.jnl&trace=1&replay-output=kept');
  assert.equal(await replay.evaluate('prallino.done'), code, await replay.evaluate('prallino.stderr()'));
  const replayed = await pageFiles(replay);
  assert.ok(!replayed['PRALLINO.RES'], 'a replay keeps what it wrote only where it is told');
  for (const file of ['trace.jsonl', 'kept/PRALLINO.RES']) {
    assert.ok(replayed[file] && replayed[file].equals(recorded[file.replace('kept/', '')]), `replay in the page: ${file} differs`);
  }
  await replay.close();
});

// ---- The golden runs (tests/golden/README.md): each scenario in the page writes what its
// manifest records, the same digests the native test compares; and so does the replay of the
// journal the page recorded, in the page, but for what a replay leaves out by nature.
const golden = join(source, 'tests/golden');
const kProgramTime = 668174400;  // 1991-03-05 12:00 UTC, the date of the program's file in a golden run
const kGoldenPage = 'golden/';   // a copy of the page whose .wasm has that date

function readManifest(name) {
  const m = { options: [], readOnly: new Set(), exitCode: null, digests: new Map() };
  for (const line of readFileSync(join(golden, name, 'manifest.txt'), 'utf8').split('\n')) {
    if (line.startsWith('option ')) {
      const rest = line.slice(7);
      const blank = rest.indexOf(' ');
      const option = blank < 0 ? rest : rest.slice(0, blank);
      const value = blank < 0 ? null : rest.slice(blank + 1);
      m.options.push([option, value]);
      if (value !== null && (option === '--script' || option === '--replay')) m.readOnly.add(value);
    } else if (line.startsWith('exit ')) {
      m.exitCode = Number(line.slice(5));
    } else if (/^[0-9a-f]{64}  ./.test(line)) {
      m.digests.set(line.slice(66), line.slice(0, 64));
    }
  }
  return m;
}

const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

// The scenario's options as the page's query, its input files fetched into the run's folder.
function goldenQuery(name, m, more = {}) {
  const query = new URLSearchParams({ headless: '1' });
  for (const [option, value] of m.options) {
    const key = option.slice(2);
    query.append(key, key === 'script' || key === 'replay' ? `${name}/${value}` : (value ?? ''));
  }
  for (const file of readdirSync(join(golden, name))) {
    if (file !== 'manifest.txt' && !m.readOnly.has(file)) query.append('file', `${name}/${file}`);
  }
  for (const [key, value] of Object.entries({ trace: '1', 'sound-log': '1', shots: '.', ...more })) query.append(key, value);
  return query;
}

// A run in the page: its exit code, output and the digest of every file it wrote (taken in
// the page: a ten-minute game's trace is some 200 MB); the journal's bytes when it recorded one.
async function goldenPageRun(query, journal) {
  const page = await openPage('?' + query, kGoldenPage);
  const run = { exitCode: await page.evaluate('prallino.done', 300000), digests: new Map() };
  run.out = plainText(await page.evaluate('prallino.stdout()'));
  run.err = await page.evaluate('prallino.stderr()');
  // A terminal also starts the text after a cleared screen on a line of its own, where a pipe
  // does not; the screen is cleared only before the text screens at the end, so the manifest's
  // stdout (a pipe's) is the text, or the text without its first line break.
  run.outOnAPipe = [run.out, run.out.replace(/^\n/, '')].map((text) => sha256(Buffer.from(text, 'utf8')));
  const digests = await page.evaluate(`(async () => {
    const hex = (b) => Array.from(new Uint8Array(b), (x) => x.toString(16).padStart(2, '0')).join('');
    const out = {};
    for (const [name, data] of Object.entries(prallino.files())) out[name] = hex(await crypto.subtle.digest('SHA-256', data));
    return out;
  })()`, 300000);
  for (const [file, digest] of Object.entries(digests)) run.digests.set(file, digest);
  run.digests.set('stdout', run.outOnAPipe[0]);
  run.digests.set('stderr', sha256(Buffer.from(run.err, 'utf8')));
  if (journal) {
    const data = await page.evaluate(`(() => {
      const data = prallino.readFile('${journal}');
      let s = '';
      for (let i = 0; data && i < data.length; i += 8192) s += String.fromCharCode.apply(null, data.subarray(i, i + 8192));
      return data ? btoa(s) : null;
    })()`);
    run.journal = data === null ? null : Buffer.from(data, 'base64');
  }
  await page.close();
  return run;
}

// The manifest's files with their digests (but the optional ones, if missing), and no others but skip.
function expectManifest(where, m, run, skip, optional = new Set()) {
  assert.equal(run.exitCode, m.exitCode, `${where}: the exit code; stderr: ${run.err}`);
  for (const [file, digest] of m.digests) {
    if (!run.digests.has(file)) {
      assert.ok(optional.has(file), `${where}: ${file} was not written`);
      continue;
    }
    const got = file === 'stdout' ? run.outOnAPipe : [run.digests.get(file)];
    const text = file === 'stdout' || file === 'stderr' ? ` (${JSON.stringify(file === 'stdout' ? run.out : run.err)})` : '';
    assert.ok(got.includes(digest), `${where}: ${file} differs from the manifest${text}`);
  }
  for (const file of run.digests.keys()) {
    assert.ok(m.digests.has(file) || skip.has(file), `${where}: ${file} was written but is not in the manifest`);
  }
}

test('the golden runs in the page give their manifests, and so do their journals replayed', async (t) => {
  const folder = join(site, kGoldenPage);
  mkdirSync(join(folder, 'replays'), { recursive: true });
  for (const file of ['index.html', 'page.js', 'page.css', 'prallino.js', 'prallino.wasm']) copyFileSync(join(site, file), join(folder, file));
  utimesSync(join(folder, 'prallino.wasm'), kProgramTime, kProgramTime);
  const names = readdirSync(golden).filter((n) => statSync(join(golden, n)).isDirectory()).sort();
  assert.ok(names.length >= 15, names.join(' '));
  for (const name of names) {
    cpSync(join(golden, name), join(folder, name), { recursive: true });
    await t.test(name, async (run) => {
      const started = Date.now();
      run.after(() => console.log(`golden run ${name} in the page: ${Date.now() - started} ms`));
      const m = readManifest(name);
      const replaying = m.options.some(([option]) => option === '--replay');
      // The run, recording its journal unless it replays one (recording changes nothing).
      const recorded = await goldenPageRun(goldenQuery(name, m, replaying ? {} : { record: 'run.jnl' }), replaying ? null : 'run.jnl');
      expectManifest(`${name} in the page`, m, recorded, new Set([...m.readOnly, 'run.jnl']));
      if (replaying || m.exitCode === 64) return;
      assert.ok(recorded.journal, `${name}: no journal`);
      writeFileSync(join(folder, 'replays', `${name}.jnl`), recorded.journal);
      const replayed = await goldenPageRun(new URLSearchParams({ headless: '1', replay: `replays/${name}.jnl`, trace: '1', 'sound-log': '1', shots: '.', 'replay-output': 'kept' }));
      // What the replay wrote itself it keeps in kept/, under the names the recorded run wrote.
      for (const [file, digest] of [...replayed.digests]) {
        if (!file.startsWith('kept/')) continue;
        replayed.digests.delete(file);
        replayed.digests.set(file.slice(5), digest);
      }
      const optional = new Set(['stderr']);
      for (const line of readFileSync(join(golden, name, 'script.txt'), 'utf8').split('\n')) {
        if (/^(shot|dump) /.test(line)) optional.add(line.slice(5));
      }
      const inputs = new Set(readdirSync(join(golden, name)).filter((f) => f !== 'manifest.txt').map((f) => sha256(readFileSync(join(golden, name, f)))));
      for (const [file, digest] of m.digests) if (inputs.has(digest)) optional.add(file);
      replayed.digests.delete('stderr');
      expectManifest(`${name}, its replay in the page`, m, replayed, new Set([`${name}.jnl`]), optional);
      assert.equal(replayed.err, recorded.err.replace(/script ended\n$/, 'replay ended\n'), `${name}, its replay in the page: stderr`);
    });
  }
});

// ---- Journals made by hand (platform/harness/JOURNAL.md): the format line with its check, and blocks.
function crc32(bytes, crc = 0) {
  crc = ~crc >>> 0;
  for (const byte of bytes) {
    crc ^= byte;
    for (let k = 0; k < 8; k++) crc = (crc >>> 1) ^ (0xedb88320 & -(crc & 1));
  }
  return ~crc >>> 0;
}
function journalLine() {
  const line = 'PRALLINO-JOURNAL 2 program=1.0.0 adapter=vga mouse=on heap=-1 ticks=200 terminal=no colours=no';
  return Buffer.from(`${line} check=${crc32(Buffer.from(line)).toString(16).padStart(8, '0')}\n`);
}
function packedBlock(sequence, raw) {
  const stored = deflateSync(raw, { level: 9 });
  const header = Buffer.alloc(17);
  header.write('Z', 0);
  header.writeUInt32LE(sequence, 1);
  header.writeUInt32LE(raw.length, 5);
  header.writeUInt32LE(stored.length, 9);
  header.writeUInt32LE(crc32(stored, crc32(header.subarray(0, 13))), 13);
  return Buffer.concat([header, stored]);
}

// A journal of 3 MB that would unpack to gigabytes is refused at once, in the page as natively:
// its line on the page, and done resolves; one cut short replays what is whole.
test('a journal that cannot be replayed is refused on the page with its line', async () => {
  const quits = Buffer.alloc(2 << 20, 3);  // a request to quit in each byte
  const parts = [journalLine()];
  for (let sequence = 0, size = parts[0].length; size < 3200000; sequence++) {
    parts.push(packedBlock(sequence, quits));
    size += parts[parts.length - 1].length;
  }
  writeFileSync(join(site, 'scripts', 'bomb.jnl'), Buffer.concat(parts));
  const page = await openPage('?headless&replay=scripts/bomb.jnl');
  assert.equal(await page.evaluate('prallino.done', 60000), 64);
  const text = await page.evaluate("document.getElementById('text').textContent");
  assert.match(text, /scripts\/bomb\.jnl: the journal holds more than 64 Mi entries/);
  assert.match(text, /Exitcode 64/);
  await page.close();

  // Its only block cut: nothing whole to replay, and the replay says where the recording stops.
  const waits = Buffer.concat(Array.from({ length: 200 }, () => Buffer.from([1, 0x88, 0x27])));  // 5 ms each
  writeFileSync(join(site, 'scripts', 'cut.jnl'), Buffer.concat([journalLine(), packedBlock(0, waits)]).subarray(0, -3));
  const cut = await openPage('?headless&replay=scripts/cut.jnl');
  assert.equal(await cut.evaluate('prallino.done', 60000), 3);
  assert.equal(await cut.evaluate('prallino.stderr()'), 'replay ended: the recording stops here\n');
  await cut.close();
});

test('an unknown option in the query is refused as on the command line', async () => {
  const page = await openPage('?headless=1&bogus=1');
  assert.equal(await page.evaluate('prallino.done'), 64);
  assert.match(await page.evaluate('prallino.stderr()'), /--bogus/);
  await page.close();
});

// Reads the last trace line of a game played by hand.
const lastTrace = `(() => {
  const data = prallino.readFile('/tmp/trace.jsonl');
  if (!data) return null;
  const lines = new TextDecoder().decode(data).trim().split('\\n');
  return JSON.parse(lines[lines.length - 1]);
})()`;

const step = (ms = 150) => new Promise((r) => setTimeout(r, ms));

// From the title to a game whose ball waits, by keys: the questions (a mouse, sound), the
// name, the read error of a first run or the list, the speed menu.
async function playToGame(page, name) {
  await page.evaluate('prallino.firstFrame');
  // The cover waits for the click that lets the sound play; that click is not the game's.
  assert.equal(await page.evaluate("document.getElementById('cover').hidden"), false);
  await page.click(500, 380);
  assert.equal(await page.evaluate("document.getElementById('cover').hidden"), true);
  await step(300);
  await page.key('SPACE'); await step();   // title: on
  await page.key('j'); await step();       // a mouse?
  await page.key('j'); await step();       // sound?
  await page.type(name); await page.key('RET'); await step(300);
  const firstRun = (await page.evaluate('prallino.results()')) === null;
  if (firstRun) { await page.key('SPACE'); await step(); }   // the read error of a first run
  await page.key('SPACE'); await step();   // the list
  await page.key('DOWN'); await page.key('RET'); await step(300);  // the speed menu
  return page.until(lastTrace);
}

test('played by keys and mouse, a game ends in the emergency stop and its result is kept', async () => {
  const page = await openPage('?trace=1');
  const waiting = await playToGame(page, 'Jürgen');
  assert.equal(waiting.waiting, true, 'the ball waits on the paddle');
  const balls = waiting.BallsLeft;
  // The mouse is the driver's while the game uses it: a click on the screen takes it (Pointer Lock),
  // and the click is not the game's (it would start the ball).
  await page.click(500, 380);
  await page.until('document.pointerLockElement === document.getElementById("screen")', 5000);
  for (let i = 1; i <= 8; i++) { await page.mouse('mouseMoved', 500 + 10 * i, 380); await step(30); }
  const moved = await page.until(`(${lastTrace}).Paddle.x > ${waiting.Paddle.x} && ${lastTrace}`, 5000);
  assert.equal(moved.waiting, true, 'the click that took the mouse did not start the ball');
  await page.key('RET');                   // the ball starts
  await page.until(`(${lastTrace}).waiting === false`, 10000);

  // While the page is hidden the game's clock stands still.
  const setHidden = (hidden) => page.evaluate(`(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => ${hidden} });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => '${hidden ? 'hidden' : 'visible'}' });
    document.dispatchEvent(new Event('visibilitychange'));
  })()`);
  await setHidden(true);
  const hiddenAt = await page.evaluate(lastTrace);
  await step(1500);
  const stillHidden = await page.evaluate(lastTrace);
  await setHidden(false);
  assert.ok(stillHidden.ms - hiddenAt.ms < 100, `the clock ran on while hidden: ${hiddenAt.ms} -> ${stillHidden.ms}`);
  assert.equal(stillHidden.TimeLeft, hiddenAt.TimeLeft);
  await page.until(`(${lastTrace}).BallsLeft < ${balls}`, 60000);  // and is lost
  const pageKeys = await page.evaluate('window.scrollY + window.scrollX');
  assert.equal(pageKeys, 0, 'the game keys do not scroll the page');
  await page.key('SPACE'); await step(300);   // "zurück zu DOS ?"
  await page.key('n'); await step(300);       // no: the game goes on
  await page.key('q');                        // the emergency stop
  assert.equal(await page.evaluate('prallino.done'), 2);
  const text = await page.evaluate("document.getElementById('text').textContent");
  assert.match(text, /User NOT-AUS/);
  assert.match(text, /Exitcode 2/);
  assert.equal(await page.evaluate("document.getElementById('text').hidden"), false);

  // The result was stored: after a reload the page has it, in the native file's layout.
  await page.reload();
  await page.evaluate('prallino.firstFrame');
  const stored = await page.evaluate('Array.from(prallino.results() || [])');
  assert.equal(stored.length, kResultsBytes);
  // The name field takes letters, digits, blank and dot only: the ü reached it and was dropped, as natively.
  assert.ok(Buffer.from(stored).includes(Buffer.from('Jrgen')), 'the name');

  // The download button gives the same bytes.
  const downloads = mkdtempSync(join(tmpdir(), 'prallino-downloads-'));
  try {
    await browser.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads, eventsEnabled: true });
    const done = new Promise((resolve) => {
      const listener = (m) => {
        if (m.method === 'Browser.downloadProgress' && m.params.state === 'completed') { browser.listeners.delete(listener); resolve(); }
      };
      browser.listeners.add(listener);
    });
    await page.evaluate("document.getElementById('download').click()");
    await done;
    const file = readFileSync(join(downloads, 'PRALLINO.RES'));
    assert.equal(file.length, kResultsBytes);
    assert.ok(file.equals(Buffer.from(stored)));
    // The native program takes it as its own: a game played on it keeps the page's result beside its own.
    writeFileSync(join(downloads, 'seed.txt'), 'wait 200\nkey SPACE\nwait 50\nkey RET\nwait 50\nkey RET\nwait 50\n' +
      'type Zwei\nkey RET\nwait 50\nkey SPACE\nwait 50\nkey RET\nwait 50\nkey RET\nwait 4000\nkey Q\n');
    const run = spawnSync(native, ['--headless', '--clock', kClock, '--script', 'seed.txt'], { cwd: downloads });
    assert.equal(run.status, 2, String(run.stderr));
    const after = readFileSync(join(downloads, 'PRALLINO.RES'));
    assert.equal(after.length, kResultsBytes);
    assert.ok(after.includes(Buffer.from('Jrgen')) && after.includes(Buffer.from('Zwei')), 'both results');

    // Loaded from a file, they are the page's results from then on (the page starts again with them).
    const { result: input } = await page.send('Runtime.evaluate', { expression: "document.getElementById('upload')" });
    const restarted = page.waitFor('Page.loadEventFired');
    await page.send('DOM.setFileInputFiles', { files: [join(downloads, 'PRALLINO.RES')], objectId: input.objectId });
    await restarted;
    await page.evaluate('prallino.firstFrame');
    assert.ok(Buffer.from(await page.evaluate('Array.from(prallino.results() || [])')).equals(after));
  } finally {
    rmSync(downloads, { recursive: true, force: true });
  }
  await page.close();
});

test('a result that cannot be stored shows the game\'s own save error', async () => {
  const page = await openPage('?trace=1');
  await playToGame(page, 'Voll');
  // The browser refuses its storage from now on (as when the quota is used up).
  await page.evaluate("IDBFS.dbs = {}; indexedDB.open = () => { throw new DOMException('full', 'QuotaExceededError'); }; 1");
  await page.key('q');
  assert.equal(await page.evaluate('prallino.done'), 2);
  const text = await page.evaluate("document.getElementById('text').textContent");
  assert.match(text, /Fehler beim Speichern von PRALLINO\.RES/);
  await page.close();
});

test('an idle page uses under 1 % of a core', async () => {
  const page = await openPage('');
  await page.evaluate('prallino.firstFrame');
  await new Promise((r) => setTimeout(r, 2000));
  const start = await page.taskSeconds();
  const t0 = Date.now();
  await new Promise((r) => setTimeout(r, 10000));
  const busy = (await page.taskSeconds()) - start;
  const share = busy / ((Date.now() - t0) / 1000);
  console.log(`idle page: ${(share * 100).toFixed(2)} % of a core`);
  assert.ok(share < 0.01, `idle CPU ${share}`);
  await page.close();
});

test('no errors in the browser console', () => {
  const errors = pages.flatMap((p) => p.errors);
  assert.deepEqual(errors, []);
});
