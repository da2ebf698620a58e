// SPDX-License-Identifier: GPL-2.0-or-later
// The browser backend's calls into the page. The page (page.js) does the work;
// these only pass the calls on. prallino_wait is the one that suspends the
// program (Asyncify) until its time is up or an input event wakes it.
// While the program is suspended, Module.prallinoResume ends the suspension at
// once: the page calls it (from its own code, never from an event handler that
// runs inside the program) when the tab closes, so the program reaches its end
// before the page is gone. Module.prallinoClosing then keeps every fsync in memory.
mergeInto(LibraryManager.library, {
  prallino_open_display: function (width, height) {
    Module.page.openDisplay(width, height);
  },
  prallino_close_display: function () {
    Module.page.closeDisplay();
  },
  prallino_present: function (rgba, width, height, first, last) {
    Module.page.present(HEAPU8.subarray(rgba + first * width * 4, rgba + last * width * 4), width, height, first, last);
  },
  prallino_tone: function (hz) {
    Module.page.tone(hz);
  },
  prallino_audio_pause: function (hidden) {
    Module.page.audioPause(hidden !== 0);
  },
  prallino_toggle_fullscreen: function () {
    Module.page.toggleFullscreen();
  },
  prallino_program_ended: function (code) {
    Module.page.ended(code);
  },
  prallino_wake: function () {
    if (Module.prallinoWake) Module.prallinoWake();
  },
  prallino_touch_keyboard: function (show) {
    Module.page.touchKeyboard(show !== 0);
  },
  // fsync as the runtime has it (the stored folder is written to IndexedDB), except that a
  // store that failed reaches the program as EIO: the runtime's own version hands a
  // function back in its place, which the program takes for success.
  fd_sync__deps: ['$SYSCALLS'],
  fd_sync: function (fd) {
    var stream;
    try {
      stream = SYSCALLS.getStreamFromFD(fd);
    } catch (e) {
      if (typeof FS == 'undefined' || !(e instanceof FS.ErrnoError)) throw e;
      return e.errno;
    }
    // A closing page stores the folder itself (it has no time left for IndexedDB).
    if (Module.prallinoClosing) return 0;
    return Asyncify.handleSleep(function (wakeUp) {
      var mount = stream.node.mount;
      if (!mount.type.syncfs) {
        wakeUp(0);
        return;
      }
      var done = false;
      var finish = function (result) {
        if (done) return;
        done = true;
        Module.prallinoResume = null;
        wakeUp(result);
      };
      Module.prallinoResume = function () { finish(0); };
      mount.type.syncfs(mount, false, function (err) { finish(err ? 29 /* EIO */ : 0); });
    });
  },
  prallino_wait: function (ms) {
    return Asyncify.handleSleep(function (wakeUp) {
      var done = false;
      var timer = 0;
      var finish = function () {
        if (done) return;
        done = true;
        Module.prallinoWake = null;
        Module.prallinoResume = null;
        clearTimeout(timer);
        wakeUp();
      };
      Module.prallinoResume = finish;
      timer = setTimeout(finish, ms);
      // An event handler runs inside the program: the program goes on after it has returned.
      Module.prallinoWake = function () { Promise.resolve().then(finish); };
    });
  },
});
