// SPDX-License-Identifier: GPL-2.0-or-later
// The page's side of the browser backend (library_prallino.js): canvas, sound,
// waiting, full screen, the on-screen keyboard. Only the web backend calls these.
#pragma once

#include <cstdint>

extern "C" {
void prallino_open_display(int width, int height);  // sizes the canvas to the screen and shows it
void prallino_close_display();
// Puts rows first to last (exclusive) of the screen's pixels into the canvas.
void prallino_present(const std::uint32_t* rgba, int width, int height, int first, int last);
void prallino_tone(int hz);           // the speaker: hz > 0 on, 0 off
void prallino_audio_pause(int hidden);  // the sound stops while the page is hidden
void prallino_wait(double ms);        // yields to the browser for ms, or until the next input event
void prallino_wake();                 // ends a wait early (called from the event handlers)
void prallino_toggle_fullscreen();
// 1: a tap on the screen while the program does not read the mouse, which brings up the
// on-screen keyboard (the program waits for keys); 0: a tap that was a click puts it away.
void prallino_touch_keyboard(int show);
void prallino_program_ended(int exitCode);  // shows the text screen and the exit code

// The page calls this one: the tab is closing (pagehide). The program stops as when the
// window is closed, without waiting for anything; the page then wakes it from its wait.
void prallino_page_closing();
}
