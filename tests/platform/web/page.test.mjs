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
  assert.match(text, /bomb\.jnl: the journal holds more than 64 Mi entries/);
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

// A run the program or the page refuses ends with 64 and shows why on the text screen, as a
// terminal would: prefixed once, naming a file as the query does.
test('a refused run shows its reason on the page', async (t) => {
  const cases = [
    ['?headless=1&bogus=1', /^prallino: [^\n]*--bogus\n$/],
    ['?headless&script=scripts/missing/none.txt', /^prallino: scripts\/missing\/none\.txt: cannot read the script\n$/],
    ['?headless&replay=../up.jnl', /^prallino: \.\.\/up\.jnl: cannot read the journal\n$/],
  ];
  for (const [query, reason] of cases) {
    await t.test(query, async () => {
      const page = await browser.newPage();
      pages.push(page);
      const logged = [];
      const listener = (m) => {
        if (m.sessionId === page.sessionId && m.method === 'Runtime.consoleAPICalled') logged.push(m.params.args.map((a) => a.value).join(' '));
      };
      browser.listeners.add(listener);
      await page.goto(base + 'index.html' + query);
      assert.equal(await page.evaluate('prallino.done'), 64);
      const stderr = await page.evaluate('prallino.stderr()');
      assert.match(stderr, reason);
      const line = stderr.trim();
      const text = await page.evaluate("document.getElementById('text').textContent");
      assert.equal(text.split(line).length - 1, 1, `the reason once on the page: ${JSON.stringify(text)}`);
      assert.match(text, /Exitcode 64/);
      assert.deepEqual(logged.filter((l) => l.includes('cannot') || l.includes('bogus')), [line], 'the console has it once, prefixed once');
      browser.listeners.delete(listener);
      // The server's answer for the missing file is the browser's to log, and expected here.
      page.errors = page.errors.filter((e) => !/status of 404 .*\/scripts\/missing\/none\.txt$/.test(e));
      await page.close();
    });
  }
});

// Reads the last trace line of a game played by hand.
const lastTrace = `(() => {
  const data = prallino.readFile('/tmp/trace.jsonl');
  if (!data) return null;
  const lines = new TextDecoder().decode(data).trim().split('\\n');
  return JSON.parse(lines[lines.length - 1]);
})()`;

// A pause between inputs on the page's own clock (Page.wait): a busy machine that runs the page
// slowly stretches it with the page, so an input never comes before the program has had its
// passes for the one before.
const step = (page, ms = 150) => page.wait(ms);

// From the title to a game whose ball waits, by keys: the questions (a mouse, sound), the
// name, the read error of a first run or the list, the speed menu.
async function playToGame(page, name) {
  await page.evaluate('prallino.firstFrame');
  // The cover waits for the click that lets the sound play; that click is not the game's.
  assert.equal(await page.evaluate("document.getElementById('cover').hidden"), false);
  await page.click(500, 380);
  assert.equal(await page.evaluate("document.getElementById('cover').hidden"), true);
  await step(page, 300);
  await page.key('SPACE'); await step(page);   // title: on
  await page.key('j'); await step(page);       // a mouse?
  await page.key('j'); await step(page);       // sound?
  await page.type(name); await page.key('RET'); await step(page, 300);
  const firstRun = (await page.evaluate('prallino.results()')) === null;
  if (firstRun) { await page.key('SPACE'); await step(page); }   // the read error of a first run
  await page.key('SPACE'); await step(page);   // the list
  await page.key('DOWN'); await page.key('RET'); await step(page, 300);  // the speed menu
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
  for (let i = 1; i <= 8; i++) { await page.mouse('mouseMoved', 500 + 10 * i, 380); await step(page, 30); }
  const moved = await page.until(`(${lastTrace}).Paddle.x > ${waiting.Paddle.x} && ${lastTrace}`, 5000);
  assert.equal(moved.waiting, true, 'the click that took the mouse did not start the ball');
  // Ctrl+F10 lets the mouse go; a right click takes it again, and opens no context menu.
  await page.key('F10', 2);
  await page.until('document.pointerLockElement === null', 5000);
  await page.evaluate("addEventListener('contextmenu', (e) => { window.menuRefused = e.defaultPrevented; }); 1");
  await page.mouse('mousePressed', 500, 380, 'right');
  await page.mouse('mouseReleased', 500, 380, 'right');
  await page.until('document.pointerLockElement === document.getElementById("screen")', 5000);
  assert.equal(await page.evaluate('window.menuRefused'), true, 'the context menu opened');
  assert.equal((await page.evaluate(lastTrace)).waiting, true);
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
  await step(page, 1500);
  const stillHidden = await page.evaluate(lastTrace);
  await setHidden(false);
  assert.ok(stillHidden.ms - hiddenAt.ms < 100, `the clock ran on while hidden: ${hiddenAt.ms} -> ${stillHidden.ms}`);
  assert.equal(stillHidden.TimeLeft, hiddenAt.TimeLeft);
  await page.until(`(${lastTrace}).BallsLeft < ${balls}`, 60000);  // and is lost
  const pageKeys = await page.evaluate('window.scrollY + window.scrollX');
  assert.equal(pageKeys, 0, 'the game keys do not scroll the page');
  await page.key('SPACE'); await step(page, 300);   // "zurück zu DOS ?"
  await page.key('n'); await step(page, 300);       // no: the game goes on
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

// Starts the ball and waits for its first points: a result of 0 would go into the table
// under the second player's name, which is empty.
async function scorePoints(page) {
  await page.key('RET');
  return page.until(`(${lastTrace}).Score > 0 && ${lastTrace}`, 30000);
}

const storedTable = async (page) => Buffer.from(await page.evaluate('Array.from(prallino.results() || [])'));

// The page's next visit: its stored table, once the start has put in what a closed tab left.
async function nextVisit(query = '') {
  const page = await openPage(query);
  await page.evaluate('prallino.firstFrame');
  return page;
}

// Closing the tab is closing the window: the emergency stop enters the game in progress and
// saves the table, and the next visit's list has it, whether the tab was closed or reloaded.
test('a game in a tab that is closed or reloaded keeps its result', async (t) => {
  await t.test('closed', async () => {
    const page = await openPage('?trace=1');
    await playToGame(page, 'Zu');
    await scorePoints(page);
    await page.close();
    const next = await nextVisit();
    assert.ok((await storedTable(next)).includes(Buffer.from('Zu       ')), 'the result of the closed tab');
    // Stored for good: the page's note of it is gone once the stored folder has it.
    await next.until("localStorage.getItem('prallino.pending') === null", 10000);
    await next.reload();
    await next.evaluate('prallino.firstFrame');
    assert.ok((await storedTable(next)).includes(Buffer.from('Zu       ')));
    await next.close();
  });
  await t.test('reloaded', async () => {
    const page = await openPage('?trace=1');
    await playToGame(page, 'Neu');
    await scorePoints(page);
    await page.reload();
    await page.evaluate('prallino.firstFrame');
    const table = await storedTable(page);
    const name = table.indexOf(Buffer.from('Neu      '));
    assert.ok(name > 0, 'the result of the reloaded tab');
    assert.ok(table.readInt32LE(name - 1 + 512) > 0, 'with its points');
    await page.close();
  });
});

// A high-score table natively made, with one game of the given name (at most 9 characters).
function nativeTable(dir, name) {
  writeFileSync(join(dir, 'table.txt'), 'wait 200\nkey SPACE\nwait 50\nkey RET\nwait 50\nkey RET\nwait 50\n' +
    `type ${name}\nkey RET\nwait 50\nkey SPACE\nwait 50\nkey RET\nwait 50\nkey RET\nwait 4000\nkey Q\n`);
  const run = spawnSync(native, ['--headless', '--clock', kClock, '--script', 'table.txt'], { cwd: dir });
  assert.equal(run.status, 2, String(run.stderr));
  return readFileSync(join(dir, 'PRALLINO.RES'));
}

async function upload(page, path) {
  const { result: input } = await page.send('Runtime.evaluate', { expression: "document.getElementById('upload')" });
  await page.send('DOM.setFileInputFiles', { files: [path], objectId: input.objectId });
}

// The load button takes only what the game reads as a whole table; anything else is refused
// on the page and changes nothing. A good file takes the stored table's place, and the table
// it replaces (with the game that was in progress) stays behind a link.
test('the load button takes only a whole high-score table and keeps the one it replaces', async () => {
  const dir = mkdtempSync(join(tmpdir(), 'prallino-upload-'));
  try {
    const good = nativeTable(dir, 'Datei');
    writeFileSync(join(dir, 'short.RES'), Buffer.alloc(100, 0x41));
    writeFileSync(join(dir, 'long.RES'), Buffer.concat([good, Buffer.from([0])]));
    writeFileSync(join(dir, 'empty.RES'), Buffer.alloc(0));
    writeFileSync(join(dir, 'good.RES'), good);
    const page = await openPage('?trace=1');
    await playToGame(page, 'Alt');
    await page.evaluate('window.samePage = true');
    const before = await storedTable(page);
    for (const name of ['short.RES', 'long.RES', 'empty.RES']) {
      await upload(page, join(dir, name));
      await page.until(`document.getElementById('status').textContent.startsWith('Nicht geladen: ${name} ')`, 5000);
      assert.ok((await storedTable(page)).equals(before), `${name}: the stored table changed`);
      assert.equal(await page.evaluate('window.samePage && prallino.exitCode'), null, `${name}: the game did not go on`);
    }
    await scorePoints(page);
    const restarted = page.waitFor('Page.loadEventFired');
    await upload(page, join(dir, 'good.RES'));
    await restarted;
    await page.evaluate('prallino.firstFrame');
    assert.ok((await storedTable(page)).equals(good), 'the file is the stored table');
    assert.equal(await page.evaluate("document.getElementById('previous').hidden"), false, 'a link to the old table');
    const previous = Buffer.from(await page.evaluate(`fetch(document.getElementById('previous').href)
      .then((r) => r.arrayBuffer()).then((b) => Array.from(new Uint8Array(b)))`));
    assert.equal(previous.length, kResultsBytes);
    assert.ok(previous.includes(Buffer.from('Alt      ')), 'the old table, with the game that was in progress');
    await page.close();
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

// The screen 4:3, whole and as large as the page allows beside the game's keys; no key off the page.
async function checkPhoneLayout(page, width, height) {
  const screen = await page.box('#screen');
  const keys = await page.box('#touchkeys');
  const where = `${width}x${height}: screen ${JSON.stringify(screen)}, keys ${JSON.stringify(keys)}`;
  assert.ok(screen.left >= 0 && screen.top >= 0 && screen.left + screen.width <= width + 0.5 &&
    screen.top + screen.height <= height + 0.5, where);
  assert.ok(Math.abs(screen.width * 3 - screen.height * 4) <= 4, `4:3, ${where}`);
  assert.ok(keys.width > 0 && keys.height > 0, `the keys are shown, ${where}`);
  const apart = keys.top >= screen.top + screen.height - 0.5 || keys.left >= screen.left + screen.width - 0.5;
  assert.ok(apart, `the keys are beside the screen, ${where}`);
  assert.ok(screen.width >= (width > height ? 0.5 : 0.95) * width, `the screen is large, ${where}`);
  const buttons = await page.evaluate(`Array.from(document.querySelectorAll('#touchkeys button'), (b) => {
    const r = b.getBoundingClientRect(); return [b.textContent, r.left, r.top, r.right, r.bottom]; })`);
  for (const [label, left, top, right, bottom] of buttons) {
    assert.ok(left >= 0 && top >= 0 && right <= width + 0.5 && bottom <= height + 0.5 && right - left >= 40 &&
      bottom - top >= 40, `${label} at ${left},${top}-${right},${bottom}, ${where}`);
  }
}

// A phone: a whole game by touch alone, from the cover to the list. The finger moves the
// paddle by how far it moves, a tap is the left button, the bar has the game's keys, and a
// tap in the name field brings up the keyboard.
test('played by touch alone on a phone, a game goes from the cover to the list', async () => {
  const page = await browser.newPage();
  pages.push(page);
  await page.emulatePhone(390, 844);
  await page.goto(base + 'index.html?trace=1');
  await page.evaluate('prallino.firstFrame');
  await checkPhoneLayout(page, 390, 844);
  const screen = await page.box('#screen');
  const [x, y] = [screen.left + screen.width / 2, screen.top + screen.height / 2];
  const press = async (label) => {
    const b = await page.evaluate(`(() => { const b = Array.from(document.querySelectorAll('#touchkeys button'))
      .find((e) => e.textContent === ${JSON.stringify(label)}); const r = b.getBoundingClientRect();
      return [r.left + r.width / 2, r.top + r.height / 2]; })()`);
    await page.tap(b[0], b[1]);
    await step(page, 200);
  };
  await page.tap(x, y);   // the cover
  assert.equal(await page.evaluate("document.getElementById('cover').hidden"), true);
  await step(page, 300);
  await press('Leer');    // title: on
  await press('j');       // a mouse?
  await press('j');       // sound?
  // The name field: a tap brings up the keyboard once the mouse is no longer read (half a
  // second of the page's clock after the questions; a tap before would be a click).
  await step(page, 700);
  for (let tries = 0; tries < 50 && (await page.evaluate('document.activeElement.id')) !== 'typing'; ++tries) {
    await page.tap(x, y);
    await step(page, 100);
  }
  assert.equal(await page.evaluate('document.activeElement.id'), 'typing', 'the keyboard is up');
  await page.send('Input.insertText', { text: 'Ti' });
  await page.send('Input.insertText', { text: 'pp' });
  await step(page);
  await press('RET');
  assert.notEqual(await page.evaluate('document.activeElement.id'), 'typing', 'the keyboard went away with the name');
  await step(page, 300);
  if ((await page.evaluate('prallino.results()')) === null) await press('Leer');  // the read error of a first run
  await press('Leer');    // the list
  await press('RET');     // the speed menu
  const waiting = await page.until(`(${lastTrace})?.waiting && ${lastTrace}`, 10000);
  await page.touchDrag(x, y, 60, 0);
  const moved = await page.until(`(${lastTrace}).Paddle.x > ${waiting.Paddle.x} && ${lastTrace}`, 5000);
  assert.equal(moved.waiting, true, 'a drag is no click');
  await page.tap(x, y);   // the ball starts
  await page.until(`(${lastTrace}).waiting === false`, 5000);
  await page.until(`(${lastTrace}).Score > 0`, 30000);
  await press('Leer');    // the end of the game: back to DOS?
  await press('n');       // no: a new game?
  await press('j');       // yes: the list first, with the result
  await page.until(`(() => { const t = prallino.results(); return t && new TextDecoder('latin1').decode(t).includes('Tipp     '); })()`, 10000);
  // Turned to landscape, the layout holds.
  await page.emulatePhone(844, 390);
  await step(page, 300);
  await checkPhoneLayout(page, 844, 390);
  await press('Q');       // the emergency stop from the list
  assert.equal(await page.evaluate('prallino.done'), 2);
  await page.close();
});

// A save's hidden temporary file, left by a tab that closed in the middle of one, goes at the
// start of a tab that finds no other tab on the folder; while another tab is there, it may be
// that tab's and stays.
test('a stale temporary file goes at a start with no other tab on the folder', async () => {
  // A save's name now, and one of the versions before.
  const kTemps = ['.PRALLINO.RES.0123456789abcdef.tmp', '.PRALLINO.RES.42-7.tmp'];
  const hasTemp = (page) => page.evaluate(`(() => {
    const names = FS.readdir('/prallino').filter((n) => ${JSON.stringify(kTemps)}.includes(n));
    return names.length === 0 ? false : names.length === ${kTemps.length} ? true : names.join(' ');
  })()`);
  const first = await nextVisit();
  await first.evaluate(`new Promise((resolve) => {
    for (const name of ${JSON.stringify(kTemps)}) FS.writeFile('/prallino/' + name, new Uint8Array(10));
    FS.syncfs(false, resolve);
  })`);
  const second = await nextVisit();
  assert.equal(await hasTemp(second), true, 'kept while another tab has the folder');
  await first.close();
  await second.close();
  // A page of the site that does not play, to see the tabs go.
  const probe = await openPage('?headless&bogus=1');
  await probe.until('navigator.locks.query().then((q) => q.held.length === 0)', 10000);
  await probe.close();
  const third = await nextVisit();
  assert.equal(await hasTemp(third), false, 'removed at the start');
  await third.reload();
  await third.evaluate('prallino.firstFrame');
  assert.equal(await hasTemp(third), false, 'removed from the stored folder');
  await third.close();
});

// One request brings the .wasm and its date, which the version label shows.
test('the page asks for its .wasm once and takes its date from that answer', async () => {
  const page = await browser.newPage();
  pages.push(page);
  await page.send('Network.enable');
  const requests = [];
  const listener = (m) => {
    if (m.sessionId === page.sessionId && m.method === 'Network.requestWillBeSent' && m.params.request.url.endsWith('/prallino.wasm')) {
      requests.push(m.params.request.method);
    }
  };
  browser.listeners.add(listener);
  await page.goto(base + 'index.html');
  await page.evaluate('prallino.firstFrame');
  browser.listeners.delete(listener);
  assert.deepEqual(requests, ['GET']);
  const served = Math.floor(statSync(join(site, 'prallino.wasm')).mtimeMs / 1000) * 1000;
  assert.equal(await page.evaluate("FS.stat('/proc/self/exe').mtime.getTime()"), served);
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
  // The processor time the page's main thread used, not the time its tasks took: on a busy
  // machine a task waits for a processor too.
  const start = await page.cpuSeconds();
  const t0 = Date.now();
  await new Promise((r) => setTimeout(r, 10000));
  const busy = (await page.cpuSeconds()) - start;
  const share = busy / ((Date.now() - t0) / 1000);
  console.log(`idle page: ${(share * 100).toFixed(2)} % of a core`);
  assert.ok(share < 0.01, `idle CPU ${share}`);
  await page.close();
});

test('no errors in the browser console', () => {
  const errors = pages.flatMap((p) => p.errors);
  assert.deepEqual(errors, []);
});
