// SPDX-License-Identifier: GPL-2.0-or-later
// Waiting for the window's input on X11 without SDL's event wait. While that wait blocks,
// each event SDL takes in makes it wake itself: it sends a message to the window over a
// second X connection of its own. Nothing orders that connection's requests with the
// window's destruction on the first, so a message sent for the last key of the run could
// reach the server after the window had gone, and come back as an X error on SDL's
// second connection when SDL closed it.
#pragma once

#include <SDL.h>

// Sends what is buffered for the window's X connection, then blocks until it has input or
// timeoutMs have passed (a signal ends it sooner); the caller then takes in the events.
// False, with nothing done, where SDL's own wait is to be used instead: off X11, and while
// game controllers or sensors are open (SDL then polls them and sends itself nothing).
bool WaitForX11Input(Uint32 windowId, int timeoutMs);
