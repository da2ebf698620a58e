// SPDX-License-Identifier: GPL-2.0-or-later
// The page around the program: the options from the URL, the files before the
// start (the high scores from the browser's storage, a script from the server),
// the canvas, the sound, the controls, touch, the closing tab, and the text
// screen at the end.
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
  const kResultsBytes = 10340;   // the table as the game reads and writes it
  let folderReady = false;       // the stored folder is loaded (play)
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
  const fetched = [];  // the files fetched into the run's folder: { name, url, path, what }
  // What the program calls each file it cannot read.
  const kInputKinds = { script: 'the script', replay: 'the journal', file: 'the file' };
  const args = [];
  for (const [key, value] of params) {
    if (key === 'script' || key === 'replay') {
      fetched.push({ name: fileName(value), url: pageFileUrl(value), path: value, what: kInputKinds[key] });
      args.push('--' + key, fileName(value));
    } else if (key === 'file' && scratch) {
      // A file the run finds in its folder, such as a stored PRALLINO.RES: fetched as the script is.
      fetched.push({ name: fileName(value), url: pageFileUrl(value), path: value, what: kInputKinds[key] });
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
  const screenLines = [];  // both, in the order written, as a terminal shows them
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

  // ---- The canvas: 4:3 at any size, as large as the stage allows, letterboxed.
  const stage = $('stage');
  function fitScreen() {
    const width = Math.floor(Math.min(stage.clientWidth, stage.clientHeight * 4 / 3));
    canvas.style.width = Math.max(width, 1) + 'px';
    canvas.style.height = Math.max(Math.floor(width * 3 / 4), 1) + 'px';
  }
  fitScreen();
  if (window.ResizeObserver) new ResizeObserver(fitScreen).observe(stage);
  else window.addEventListener('resize', fitScreen);
  // The right button is the game's: no context menu over the screen (also not for the click
  // that takes the mouse).
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());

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
      showText(screenLines, code);
      exitResolve(code);
    },
    touchKeyboard(show) { touch.keyboard(show); },
    toggleFullscreen() {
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
    // A tap: the sound may start at its end (no mouse events are made of it).
    window.addEventListener('touchend', gesture, { capture: true, passive: false });
  }

  // ---- Touch: the game's keys in a bar beside the screen, and a hidden text field that
  // brings up the on-screen keyboard when a tap asks for it (where the game does not read
  // the mouse, as in the name field). Keys from either go the way of the keyboard's keys.
  const typing = $('typing');
  const touch = {
    typed: '',  // what the field holds: a change to it is a key (or Backspaces) for the game
    show() { document.documentElement.classList.add('touch'); },
    keyboard(show) {
      if (show) {
        typing.value = '';
        this.typed = '';
        typing.focus({ preventScroll: true });
      } else if (document.activeElement === typing) {
        typing.blur();
      }
    },
    key(key) {
      document.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true }));
      // Enter and ESC end the name field: the keyboard goes away with it.
      if (key === 'Enter' || key === 'Escape') this.keyboard(false);
    },
    input(event) {
      const now = typing.value;
      let same = 0;
      while (same < now.length && same < this.typed.length && now[same] === this.typed[same]) ++same;
      for (let i = same; i < this.typed.length; ++i) this.key('Backspace');
      for (const c of now.slice(same)) this.key(c);
      this.typed = now;
      // Between words the field starts empty again (while a word is composed it holds it).
      if (!event.isComposing) {
        typing.value = '';
        this.typed = '';
      }
    },
  };
  if (window.matchMedia && window.matchMedia('(any-pointer: coarse)').matches) touch.show();
  window.addEventListener('touchstart', () => touch.show(), { capture: true, passive: true });
  typing.addEventListener('input', (e) => touch.input(e));
  // Enter and ESC end the name field: the keyboard goes away with it.
  typing.addEventListener('keydown', (e) => { if (e.key === 'Enter' || e.key === 'Escape') typing.blur(); });
  const touchKeys = $('touchkeys');
  touchKeys.addEventListener('pointerdown', (e) => {
    const button = e.target.closest('button[data-key]');
    if (!button) return;
    e.preventDefault();  // the focus stays where it is (the text field keeps the keyboard up)
    touch.key(button.dataset.key);
  });
  // The bar's keys from the keyboard (Tab, then Enter or Space): no pointer.
  touchKeys.addEventListener('click', (e) => {
    const button = e.target.closest('button[data-key]');
    if (button && e.detail === 0) touch.key(button.dataset.key);
  });
  // The keyboard key: pressed, the focus stays; its click (which may bring up the keyboard) toggles it.
  const keyboardKey = $('showkeyboard');
  keyboardKey.addEventListener('pointerdown', (e) => e.preventDefault());
  keyboardKey.addEventListener('click', () => touch.keyboard(document.activeElement !== typing));

  // ---- The controls
  const resultsPath = kSaveDir + '/' + kResults;
  const previousPath = resultsPath + '.bak';  // the table a loaded file replaced
  function readStored(path) {
    try { return FS.readFile(path); } catch (e) { return null; }
  }
  function savedResults() { return readStored(resultsPath); }
  function offerDownload(data, name) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([data], { type: 'application/octet-stream' }));
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }
  // The link to the table a loaded file replaced, while the folder keeps it.
  function showPrevious() {
    const link = $('previous');
    const data = scratch ? null : readStored(previousPath);
    if (link.href.startsWith('blob:')) URL.revokeObjectURL(link.href);
    link.hidden = !data;
    link.removeAttribute('href');
    if (data) link.href = URL.createObjectURL(new Blob([data], { type: 'application/octet-stream' }));
  }
  $('fullscreen').addEventListener('click', (e) => { e.currentTarget.blur(); page.toggleFullscreen(); });
  $('download').addEventListener('click', (e) => {
    e.currentTarget.blur();
    const data = scratch ? null : savedResults();
    if (!data) { setStatus('Noch keine Ergebnisse gespeichert.'); return; }
    offerDownload(data, kResults);
  });
  // A high-score table is one block of 10340 bytes: the game reads a shorter file as a read
  // error and a longer one only in part. Anything else is refused and the stored table stays.
  $('upload').addEventListener('change', async (e) => {
    const file = e.target.files[0];
    e.target.value = '';
    if (!file || scratch) return;
    const refuse = (why) => setStatus(`Nicht geladen: ${file.name} ${why}. Die gespeicherten Ergebnisse bleiben.`);
    if (file.size !== kResultsBytes) {
      refuse(`hat ${file.size} Bytes, eine PRALLINO.RES hat ${kResultsBytes}`);
      return;
    }
    let data;
    try {
      data = new Uint8Array(await file.arrayBuffer());
    } catch (err) {
      refuse('ließ sich nicht lesen');
      return;
    }
    if (data.length !== kResultsBytes) {
      refuse(`hat ${data.length} Bytes, eine PRALLINO.RES hat ${kResultsBytes}`);
      return;
    }
    // The game in progress ends as when the tab is closed, its result in the old table; that
    // table is kept beside (a link offers it), then the file takes its place and the game
    // starts again with it.
    stopProgram();
    const old = savedResults();
    if (old && !sameBytes(old, data)) FS.writeFile(previousPath, old);
    FS.writeFile(resultsPath, data);
    FS.syncfs(false, (err) => {
      if (err) {
        setStatus('Die Datei konnte nicht gespeichert werden.');
        return;
      }
      forgetPending();
      location.reload();
    });
  });
  restartButton.addEventListener('click', () => location.reload());

  // ---- The tab closes: the game in progress ends in the emergency stop, as when the
  // window is closed, and what it saved is kept. IndexedDB does not finish after pagehide,
  // so the files the stop wrote go to localStorage, which is written at once; the next
  // visit puts them into the stored folder before the game starts.
  const kPendingKey = 'prallino.pending';
  const sameBytes = (a, b) => a.length === b.length && a.every((x, i) => x === b[i]);

  // Ends the program now, as the emergency stop does; true if it ended here.
  function stopProgram() {
    if (window.prallino.exitCode !== null || !Module.prallinoResume || !Module._prallino_page_closing) return false;
    Module.prallinoClosing = true;
    Module._prallino_page_closing();
    try {
      Module.prallinoResume();
    } catch (e) {
      // The end of the program may unwind through here; it has shown its end already.
    }
    return window.prallino.exitCode !== null;
  }

  function folderFiles() {
    const files = {};
    for (const name of FS.readdir(kSaveDir)) {
      const path = kSaveDir + '/' + name;
      if (FS.isFile(FS.stat(path).mode)) files[name] = FS.readFile(path);
    }
    return files;
  }

  const toBase64 = (data) => {
    let s = '';
    for (let i = 0; i < data.length; i += 8192) s += String.fromCharCode.apply(null, data.subarray(i, i + 8192));
    return btoa(s);
  };
  const fromBase64 = (text) => Uint8Array.from(atob(text), (c) => c.charCodeAt(0));

  window.addEventListener('pagehide', () => {
    if (scratch || !folderReady) return;
    const before = folderFiles();
    if (!stopProgram()) return;
    const files = {};
    let changed = false;
    for (const [name, data] of Object.entries(folderFiles())) {
      if (before[name] && sameBytes(before[name], data)) continue;
      files[name] = toBase64(data);
      changed = true;
    }
    if (!changed) return;
    try {
      localStorage.setItem(kPendingKey, JSON.stringify({ time: Date.now(), files }));
    } catch (e) {
      // No room or no storage: the store below may still get through.
    }
    FS.syncfs(false, () => {});
  });
  // Back from the browser's cache after the stop: a fresh start, as the program would get.
  window.addEventListener('pageshow', (e) => { if (e.persisted && window.prallino.exitCode !== null && !scratch) location.reload(); });

  function forgetPending() {
    try { localStorage.removeItem(kPendingKey); } catch (e) { /* no storage */ }
  }

  // What a closed tab left: its files go into the folder, unless the folder's file was
  // written after it (by a tab still open then). True if a file was put in.
  function applyPending() {
    let pending = null;
    try { pending = JSON.parse(localStorage.getItem(kPendingKey) || 'null'); } catch (e) { return false; }
    if (!pending || typeof pending !== 'object' || typeof pending.files !== 'object' || !pending.files) return false;
    let applied = false;
    for (const [name, text] of Object.entries(pending.files)) {
      if (!/^[A-Za-z0-9_][A-Za-z0-9_.-]*$/.test(name) || typeof text !== 'string') continue;
      const path = kSaveDir + '/' + name;
      let written = null;
      try { written = FS.stat(path).mtime.getTime(); } catch (e) { /* not there */ }
      if (written !== null && written > pending.time) continue;
      try {
        FS.writeFile(path, fromBase64(text));
        applied = true;
      } catch (e) {
        // Not a file of ours: left out.
      }
    }
    return applied;
  }

  // The hidden temporary files a save makes beside its file (".PRALLINO.RES.<16 hex digits>.tmp",
  // from earlier versions ".PRALLINO.RES.<pid>-<n>.tmp"), left over where a tab closed in the
  // middle of one. The program removes them only once they are minutes old, as another run's
  // save may be under way; every tab is the same user and process, so only the page knows
  // better: at the start, with no other tab open on the folder, they are nobody's. True if one
  // was removed.
  function removeStaleTemporaries() {
    let removed = false;
    for (const name of FS.readdir(kSaveDir)) {
      if (!/^\..+\.([0-9a-f]{16}|[0-9]+-[0-9]+)\.tmp$/.test(name)) continue;
      try {
        FS.unlink(kSaveDir + '/' + name);
        removed = true;
      } catch (e) { /* gone meanwhile */ }
    }
    return removed;
  }

  // Every tab that plays holds this lock, shared, as long as it is open.
  const kFolderLock = 'prallino-stored-folder';
  // Runs task if no other tab holds the folder; then holds it too. Resolves when held.
  function withFolder(task) {
    if (!navigator.locks) return Promise.resolve(false);
    return navigator.locks.request(kFolderLock, { ifAvailable: true }, (lock) => (lock ? task() : false))
      .then((result) => new Promise((resolve) => {
        navigator.locks.request(kFolderLock, { mode: 'shared' }, () => {
          resolve(result);
          return new Promise(() => {});
        });
      }));
  }

  // ---- Before the program starts: its folder and files
  // The version label shows the date of the running program's file: here, the .wasm as the
  // server dates it, from the response that brings it.
  const wasmResponse = fetch('prallino.wasm', { credentials: 'same-origin' });
  const wasmDate = wasmResponse.then((r) => Date.parse(r.headers.get('Last-Modified') || '')).catch(() => NaN);
  const downloads = fetched.map((entry) => (entry.url
    ? fetch(entry.url, { cache: 'no-store' }).then((r) => (r.ok ? r.arrayBuffer() : null)).catch(() => null)
    : Promise.resolve(null)).then((data) => ({ ...entry, data })));

  // A file the page cannot bring into the run's folder refuses the run, as the program
  // refuses one it cannot read, naming it as the query does.
  function refuseRun(lines) {
    for (const line of lines) {
      errLines.push(line);
      screenLines.push(line);
      console.log(line);
    }
    window.prallino.exitCode = 64;
    showText(screenLines, 64);
    exitResolve(64);
  }

  function prepareFiles() {
    addRunDependency('prallino-files');
    const steps = [wasmDate.then((t) => {
      FS.writeFile('/proc/self/exe', new Uint8Array(0));
      if (!Number.isNaN(t)) FS.utime('/proc/self/exe', t, t);
    })];
    if (scratch) {
      FS.mkdir(kRunDir);
      FS.chdir(kRunDir);
      steps.push(Promise.all(downloads).then((files) => {
        const missing = files.filter((f) => !f.data).map((f) => `prallino: ${f.path}: cannot read ${f.what}`);
        for (const f of files) if (f.data) FS.writeFile(f.name, new Uint8Array(f.data));
        return missing;
      }));
    } else {
      FS.mkdir(kSaveDir);
      FS.mount(IDBFS, {}, kSaveDir);
      FS.chdir(kSaveDir);
      steps.push(new Promise((resolve) => FS.syncfs(true, (err) => {
        // Without storage the game still runs; its saves then fail with its own message.
        if (err) setStatus('Kein dauerhafter Speicher: Ergebnisse gehen beim Schließen verloren.');
        resolve(!err);
      })).then((stored) => {
        if (!stored) return null;
        const hadPending = applyPending();
        return withFolder(removeStaleTemporaries).then((removed) => (hadPending || removed
          ? new Promise((resolve) => FS.syncfs(false, (err) => {
            if (!err && hadPending) forgetPending();
            resolve(null);
          }))
          : null));
      }).then(() => {
        folderReady = true;
        showPrevious();
        return [];
      }));
    }
    Promise.all(steps).then((results) => {
      const missing = results.flat().filter((x) => typeof x === 'string');
      if (missing.length) refuseRun(missing);
      else removeRunDependency('prallino-files');
    });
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

  function internalError(what) {
    if (window.prallino.exitCode !== null) return;
    errLines.push(String(what));
    window.prallino.exitCode = 70;
    showText(screenLines.concat(['Interner Fehler: ' + what]), 70);
    exitResolve(70);
  }

  window.Module = {
    arguments: args,
    canvas,
    page,
    preRun: [prepareFiles],
    print: (line) => { outLines.push(line); screenLines.push(line); },
    printErr: (line) => { errLines.push(line); screenLines.push(line); console.log(line); },
    onExit: (code) => page.ended(code),
    onAbort: internalError,
    // The .wasm from the one request that also dates it (above).
    instantiateWasm(imports, receive) {
      wasmResponse.then(async (response) => {
        if (!response.ok) throw new Error('prallino.wasm: ' + response.status + ' ' + response.statusText);
        const streaming = WebAssembly.instantiateStreaming &&
          (response.headers.get('Content-Type') || '').split(';')[0].trim() === 'application/wasm';
        const result = streaming
          ? await WebAssembly.instantiateStreaming(response, imports)
          : await WebAssembly.instantiate(await response.arrayBuffer(), imports);
        receive(result.instance, result.module);
      }).catch(internalError);
      return {};
    },
  };
})();
