// SPDX-License-Identifier: GPL-2.0-or-later
// The page around the program: the options from the URL, the files before the
// start (the high scores from the browser's storage, a script from the server),
// the canvas, the sound, the controls, and the text screen at the end.
//
// For scripted runs the page offers window.prallino (see platform/web/README.md):
//   prallino.done      a promise of the exit code
//   prallino.files()   every file the run wrote, { name: Uint8Array }
//   prallino.stdout(), prallino.stderr()   what the program wrote there
//   prallino.readFile(path)   one file (play writes trace=1 and sound-log=1 to /tmp)
//   prallino.results()        the stored PRALLINO.RES (play only)
// record=NAME writes the run's journal, replay=NAME (fetched like a script) plays one back;
// file=NAME (fetched too) puts a file into a scripted run's or a replay's folder.
'use strict';

(function () {
  const params = new URLSearchParams(location.search);
  const $ = (id) => document.getElementById(id);
  const canvas = $('screen');
  const cover = $('cover');
  const textPanel = $('text');
  const statusLine = $('status');
  const restartButton = $('restart');

  const kRunDir = '/run';        // scripted runs and replays: a fresh folder in memory
  const kSaveDir = '/prallino';  // play: the folder kept in IndexedDB
  const kResults = 'PRALLINO.RES';
  const scripted = params.has('script');
  // A scripted run and a replay keep their files in memory: a replay's PRALLINO.RES (in a
  // folder of its own, kept only with replay-output) must not take the place of the stored one.
  const scratch = scripted || params.has('replay');

  // ---- The options from the query
  // script=NAME, replay=NAME and file=NAME (fetched beside the page), trace=1, sound-log=1, record=NAME,
  // headless, no-mouse and the options with a value; anything else goes to the program as it
  // stands, which refuses it. The files the page names itself are plain names in one folder.
  const kValueOptions = ['clock', 'adapter', 'heap-limit', 'ticks-per-second'];
  const kFlagOptions = ['headless', 'no-mouse', 'fullscreen'];
  // A scripted run writes its logs beside its shots; play keeps them out of the stored folder.
  const logDir = scratch ? '' : '/tmp/';
  const fileName = (path) => path.split('/').pop();
  const fetched = [];  // the files fetched into the run's folder: { name, url }
  const args = [];
  for (const [key, value] of params) {
    if (key === 'script' || key === 'replay') {
      fetched.push({ name: fileName(value), url: pageFileUrl(value) });
      args.push('--' + key, fileName(value));
    } else if (key === 'file' && scratch) {
      // A file the run finds in its folder, such as a stored PRALLINO.RES: fetched as the script is.
      fetched.push({ name: fileName(value), url: pageFileUrl(value) });
    } else if (key === 'record') {
      args.push('--record', logDir + fileName(value));
    } else if (key === 'trace') {
      if (value !== '0') args.push('--trace', logDir + 'trace.jsonl');
    } else if (key === 'sound-log') {
      if (value !== '0') args.push('--sound-log', logDir + 'sound.log');
    } else if (kFlagOptions.includes(key)) {
      if (value !== '0') args.push('--' + key);
    } else if (kValueOptions.includes(key)) {
      args.push('--' + key, value);
    } else {
      args.push('--' + key);
      if (value !== '') args.push(value);
    }
  }

  // A script or a journal is a file beside the page: a plain relative path, never another host.
  function pageFileUrl(name) {
    if (!/^[A-Za-z0-9_][A-Za-z0-9_.\/-]*$/.test(name) || name.split('/').includes('..')) return null;
    return new URL(name, location.href).href;
  }

  const outLines = [];
  const errLines = [];
  let exitResolve;
  const done = new Promise((resolve) => { exitResolve = resolve; });
  let titleResolve;
  const firstFrame = new Promise((resolve) => { titleResolve = resolve; });

  function setStatus(text) { statusLine.textContent = text; }

  // ---- Sound: one square-wave voice, held at least 6 ms, with soft edges of 1.5 ms.
  const audio = {
    ctx: null, osc: null, gain: null, hz: 0, onAt: 0, hidden: false, sleepTimer: 0,
    kVolume: 0.2, kHold: 0.006, kEdge: 0.0015 / 3,
    start() {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (this.ctx || !Context) return;
      this.ctx = new Context();
      this.gain = this.ctx.createGain();
      this.gain.gain.value = 0;
      this.gain.connect(this.ctx.destination);
      this.osc = this.ctx.createOscillator();
      this.osc.type = 'square';
      this.osc.connect(this.gain);
      this.osc.start();
      this.tone(this.hz);
    },
    tone(hz) {
      this.hz = hz;
      if (!this.ctx) return;
      const t = this.ctx.currentTime;
      const g = this.gain.gain;
      clearTimeout(this.sleepTimer);
      if (hz > 0) {
        if (this.ctx.state !== 'running' && !this.hidden) this.ctx.resume();
        g.cancelScheduledValues(t);
        this.osc.frequency.setValueAtTime(hz, t);
        g.setTargetAtTime(this.kVolume, t, this.kEdge);
        this.onAt = t;
      } else {
        g.setTargetAtTime(0, Math.max(t, this.onAt + this.kHold), this.kEdge);
        // A silent context costs nothing once suspended.
        this.sleepTimer = setTimeout(() => { if (this.hz === 0) this.ctx.suspend(); }, 2000);
      }
    },
    pause(hidden) {
      this.hidden = hidden;
      if (!this.ctx) return;
      if (hidden) this.ctx.suspend();
      else if (this.hz > 0) this.ctx.resume();
    },
  };

  // ---- The canvas
  let context2d = null;
  let image = null;
  let frames = 0;

  const page = {
    openDisplay(width, height) {
      canvas.width = width;
      canvas.height = height;
      context2d = canvas.getContext('2d', { alpha: false });
      image = context2d.createImageData(width, height);
      canvas.hidden = false;
      textPanel.hidden = true;
    },
    closeDisplay() {},
    present(rows, width, height, first, last) {
      if (!image || image.width !== width || image.height !== height) return;
      image.data.set(rows, first * width * 4);
      context2d.putImageData(image, 0, 0, 0, first, width, last - first);
      if (++frames === 1) titleResolve(performance.now());
    },
    tone(hz) { audio.tone(hz); },
    audioPause(hidden) { audio.pause(hidden); },
    ended(code) {
      if (window.prallino.exitCode !== null) return;
      window.prallino.exitCode = code;
      // The program's own lines on standard error too: why a run was refused, or how a replay ended.
      showText(outLines.concat(errLines), code);
      exitResolve(code);
    },
    toggleFullscreen() {
      const stage = $('stage');
      if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
      else if (stage.requestFullscreen) stage.requestFullscreen().catch(() => {});
    },
  };

  // ---- The text screen at the end: the program's output with its colours, and the exit code.
  const kAnsiColours = {
    30: '#000000', 31: '#aa0000', 32: '#00aa00', 33: '#aa5500', 34: '#0000aa', 35: '#aa00aa', 36: '#00aaaa',
    37: '#aaaaaa', 90: '#555555', 91: '#ff5555', 92: '#55ff55', 93: '#ffff55', 94: '#5555ff', 95: '#ff55ff',
    96: '#55ffff', 97: '#ffffff',
  };
  function showText(lines, code) {
    textPanel.replaceChildren();
    let fg = '', bg = '';
    for (const line of lines) {
      const parts = line.split(/\x1b\[([0-9;]*)([A-Za-z])/);
      for (let i = 0; i < parts.length; i += 3) {
        if (parts[i]) {
          const span = document.createElement('span');
          span.textContent = parts[i];
          if (fg) span.style.color = fg;
          if (bg) span.style.background = bg;
          textPanel.append(span);
        }
        if (i + 2 >= parts.length) break;
        const command = parts[i + 2];
        if (command === 'J') textPanel.replaceChildren();
        if (command !== 'm') continue;
        for (const n of parts[i + 1].split(';').map(Number)) {
          if (n === 0) { fg = ''; bg = ''; }
          if (kAnsiColours[n]) fg = kAnsiColours[n];
          if (n >= 40 && n <= 47) bg = kAnsiColours[n - 10];
        }
      }
      textPanel.append('\n');
    }
    const end = document.createElement('span');
    end.className = 'exit';
    end.textContent = '\nProgramm beendet, Exitcode ' + code + '\n';
    textPanel.append(end);
    canvas.hidden = true;
    cover.hidden = true;
    textPanel.hidden = false;
    restartButton.hidden = false;
  }

  // ---- Start: the click that lets the sound play; it is not the game's.
  function gesture(event) {
    if (cover.hidden) return;
    cover.hidden = true;
    audio.start();
    canvas.focus();
    event.preventDefault();
    event.stopImmediatePropagation();
  }
  if (!scripted) {
    cover.hidden = false;
    window.addEventListener('keydown', gesture, true);
    window.addEventListener('mousedown', gesture, true);
  }

  // ---- The controls
  function savedResults() {
    try { return FS.readFile(kSaveDir + '/' + kResults); } catch (e) { return null; }
  }
  $('fullscreen').addEventListener('click', (e) => { e.currentTarget.blur(); page.toggleFullscreen(); });
  $('download').addEventListener('click', (e) => {
    e.currentTarget.blur();
    const data = scratch ? null : savedResults();
    if (!data) { setStatus('Noch keine Ergebnisse gespeichert.'); return; }
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([data], { type: 'application/octet-stream' }));
    link.download = kResults;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  });
  $('upload').addEventListener('change', async (e) => {
    const file = e.target.files[0];
    e.target.value = '';
    if (!file || scratch) return;
    // A results file is 10340 bytes; anything far larger is not one (the game judges the rest).
    if (file.size > 65536) { setStatus('Das ist keine PRALLINO.RES.'); return; }
    const data = new Uint8Array(await file.arrayBuffer());
    // The game reads the file when it starts: store it, then start again.
    FS.writeFile(kSaveDir + '/' + kResults, data);
    FS.syncfs(false, (err) => {
      if (err) setStatus('Die Datei konnte nicht gespeichert werden.');
      else location.reload();
    });
  });
  restartButton.addEventListener('click', () => location.reload());

  // ---- Before the program starts: its folder and files
  // The version label shows the date of the running program's file: here, the .wasm as the server dates it.
  const wasmDate = fetch('prallino.wasm', { method: 'HEAD', cache: 'no-store' })
    .then((r) => Date.parse(r.headers.get('Last-Modified') || ''))
    .catch(() => NaN);
  const downloads = fetched.map(({ name, url }) => (url
    ? fetch(url, { cache: 'no-store' }).then((r) => (r.ok ? r.arrayBuffer() : null)).catch(() => null)
    : Promise.resolve(null)).then((data) => ({ name, data })));

  function prepareFiles() {
    addRunDependency('prallino-files');
    const steps = [wasmDate.then((t) => {
      FS.writeFile('/proc/self/exe', new Uint8Array(0));
      if (!Number.isNaN(t)) FS.utime('/proc/self/exe', t, t);
    })];
    if (scratch) {
      FS.mkdir(kRunDir);
      FS.chdir(kRunDir);
      // A file that cannot be fetched is missing for the program, which says so.
      for (const download of downloads) {
        steps.push(download.then(({ name, data }) => { if (data) FS.writeFile(name, new Uint8Array(data)); }));
      }
    } else {
      FS.mkdir(kSaveDir);
      FS.mount(IDBFS, {}, kSaveDir);
      FS.chdir(kSaveDir);
      steps.push(new Promise((resolve) => FS.syncfs(true, (err) => {
        // Without storage the game still runs; its saves then fail with its own message.
        if (err) setStatus('Kein dauerhafter Speicher: Ergebnisse gehen beim Schließen verloren.');
        resolve();
      })));
    }
    Promise.all(steps).then(() => removeRunDependency('prallino-files'));
  }

  function listFiles(dir, prefix, out) {
    for (const name of FS.readdir(dir)) {
      if (name === '.' || name === '..') continue;
      const path = dir + '/' + name;
      if (FS.isDir(FS.stat(path).mode)) listFiles(path, prefix + name + '/', out);
      else out[prefix + name] = FS.readFile(path);
    }
    return out;
  }

  window.prallino = {
    done,
    firstFrame,
    files: () => listFiles(scratch ? kRunDir : kSaveDir, '', {}),
    stdout: () => outLines.join('\n') + (outLines.length ? '\n' : ''),
    stderr: () => errLines.join('\n') + (errLines.length ? '\n' : ''),
    results: () => (scratch ? null : savedResults()),
    readFile: (path) => { try { return FS.readFile(path); } catch (e) { return null; } },
    exitCode: null,
  };

  window.Module = {
    arguments: args,
    canvas,
    page,
    preRun: [prepareFiles],
    print: (line) => { outLines.push(line); },
    printErr: (line) => { errLines.push(line); console.log('prallino: ' + line); },
    onExit: (code) => page.ended(code),
    onAbort: (what) => {
      errLines.push(String(what));
      window.prallino.exitCode = 70;
      showText(outLines.concat(['Interner Fehler: ' + what]), 70);
      exitResolve(70);
    },
  };
})();
