// SPDX-License-Identifier: GPL-2.0-or-later
// Looks at the input: every key test, key read, mouse read and time-of-day read
// comes through here, so that the backend takes in its events and a scripted
// run plays its due lines. Also the requests that arrive from outside the
// program's own polling (window closed, signals). For the services, the
// backends, the harness and the tests; the game only sets the quit handler (input.h).
#pragma once

// Takes in pending quit and break requests, lets the backend pump, then calls
// the input hook (if one is set) with the backend's clock in ms.
void LookAtInput();

// The harness's scripted input; nullptr: none.
using InputHook = void (*)(double now);
void SetInputHook(InputHook hook);

// A request to end the program as the emergency stop does (window closed,
// SIGTERM, SIGHUP): the next look at the input calls the quit handler
// (SetQuitHandler, input.h). Safe to call from a signal handler.
void RequestQuit();
// Runs the quit handler now (a replay does, where the recorded run took in a quit).
void RunQuitHandler();
// Takes the pending quit and break requests without acting on them; true if
// there was one (a replay stops on them). Not for use alongside LookAtInput.
bool TakeOutsideRequests();
// Ctrl-Break / SIGINT from outside: taken in at the next look at the input. Signal-safe.
void RequestBreak();
// The break as the keyboard sees it (a scripted Ctrl-Break, or a request taken
// in): the next key read ends the program with 255. Signal-safe.
void SignalBreak();
bool BreakPending();  // a break waits; it counts as a waiting key
bool TakeBreak();     // true once per break, for the key read that ends the program
// Forgets pending quit and break requests and breaks, the quit handler and the input hook.
void ClearInputRequests();
