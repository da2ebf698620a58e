// SPDX-License-Identifier: GPL-2.0-or-later
// The program's exit codes, and the run-time error numbers a failed check halts with.
#pragma once

// How a run ends.
inline constexpr int kExitNormal = 0;
inline constexpr int kExitOutOfMemory = 1;
inline constexpr int kExitGraphicsFailed = 1;  // shares the out-of-memory code and its screen
inline constexpr int kExitEmergencyStop = 2;   // Q, or a request to quit
inline constexpr int kExitScriptEnded = 3;
inline constexpr int kExitUsage = 64;          // a bad option, script line or journal
inline constexpr int kExitReplayOutOfStep = 65;  // a journal that no longer fits the program's questions
inline constexpr int kExitInternalError = 70;
inline constexpr int kExitBreak = 255;         // Ctrl-Break

// Run-time errors (RunError).
inline constexpr int kRunErrorRange = 201;           // an index or value outside its bounds
inline constexpr int kRunErrorHeapOverflow = 203;    // no memory, and the heap error function gave up
inline constexpr int kRunErrorInvalidPointer = 204;  // a block given back that the heap never gave
