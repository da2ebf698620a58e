// SPDX-License-Identifier: GPL-2.0-or-later
// The window's end on X11, however it comes, taken as a close of the window: Xlib
// by itself ends the program (exit 1) on any X error, such as one about a window
// another client destroyed, and on a lost connection to the X server.
#pragma once

#include <SDL.h>

// Call before SDL starts its video: SDL keeps the error handler it finds then and
// puts it back when it closes its video, which may be when the last error about a
// vanished window arrives. No X error ends the program: one about nothing of ours
// is told on standard error.
void InstallX11ErrorHandlers();
// Call once the window (SDL's window id) is open. From then on its destruction by
// another client, an X error about it and the loss of the X connection each become
// a request to quit (world/input_feed.h), as closing the window is. Nothing off X11.
void WatchX11Window(Uint32 windowId);
