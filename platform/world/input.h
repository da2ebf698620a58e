// SPDX-License-Identifier: GPL-2.0-or-later
// The requests that arrive from outside the program's own polling (window closed,
// signals), as the game sees them: the handler that ends the program on a request
// to quit. The look at the input itself, and the requests, are in input_feed.h.
#pragma once

// A request to end the program as the emergency stop does (window closed, SIGTERM,
// SIGHUP) runs this handler at the next look at the input. The program sets it.
void SetQuitHandler(void (*handler)());
