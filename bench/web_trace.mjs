// SPDX-License-Identifier: GPL-2.0-or-later
// What trace=1 costs the page: the ten-minute game of tests/golden/long_game played
// headless in Debian's headless Chromium, with and without the trace, alternating,
// and the median of each (from the page's start to the program's exit, by the page's
// own clock). Build the page first (./web.sh --build).
//   node bench/web_trace.mjs [PAGE_DIR] [REPEATS]   PAGE_DIR build-web, REPEATS 3
import { spawn } from 'node:child_process';
import { copyFileSync, cpSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { Browser } from '../tests/platform/web/cdp.mjs';

const source = join(dirname(fileURLToPath(import.meta.url)), '..');
const pageDir = process.argv[2] ?? join(source, 'build-web');
const repeats = Number(process.argv[3] ?? 3);
const scenario = 'long_game';

// The scenario's options (its manifest's "option" lines) as the page's query.
function query(trace) {
  const q = new URLSearchParams({ headless: '1' });
  for (const line of readFileSync(join(source, 'tests/golden', scenario, 'manifest.txt'), 'utf8').split('\n')) {
    const m = /^option --(\S+)(?: (.*))?$/.exec(line);
    if (m) q.append(m[1], m[1] === 'script' ? `${scenario}/${m[2]}` : (m[2] ?? ''));
  }
  q.append('sound-log', '1');
  if (trace) q.append('trace', '1');
  return '?' + q;
}

const site = mkdtempSync(join(tmpdir(), 'prallino-web-trace-'));
for (const file of ['index.html', 'page.js', 'page.css', 'prallino.js', 'prallino.wasm']) copyFileSync(join(pageDir, file), join(site, file));
cpSync(join(source, 'tests/golden', scenario), join(site, scenario), { recursive: true });
const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', site], { stdio: ['ignore', 'pipe', 'ignore'] });
let browser;
try {
  const port = await new Promise((resolve, reject) => {
    let text = '';
    server.stdout.on('data', (chunk) => {
      text += chunk;
      const m = /port (\d+)/.exec(text);
      if (m) resolve(m[1]);
    });
    server.on('exit', () => reject(new Error('the page server ended')));
  });
  browser = await Browser.launch();
  const times = { plain: [], traced: [] };
  for (let i = 0; i < repeats; ++i) {
    for (const trace of [false, true]) {
      const page = await browser.newPage();
      await page.goto(`http://127.0.0.1:${port}/index.html${query(trace)}`);
      const [exitCode, ms] = await page.evaluate('prallino.done.then((code) => [code, performance.now()])', 600000);
      if (exitCode !== 0) throw new Error(`exit code ${exitCode}: ${await page.evaluate('prallino.stderr()')}`);
      await page.close();
      times[trace ? 'traced' : 'plain'].push(ms);
      console.log(`${trace ? 'trace=1' : 'no trace'}: ${(ms / 1000).toFixed(2)} s`);
    }
  }
  const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];
  const plain = median(times.plain);
  const traced = median(times.traced);
  console.log(`median: ${(plain / 1000).toFixed(2)} s without the trace, ${(traced / 1000).toFixed(2)} s with it: ${(traced / plain).toFixed(2)}x`);
} finally {
  if (browser) await browser.close();
  server.kill();
  rmSync(site, { recursive: true, force: true });
}
