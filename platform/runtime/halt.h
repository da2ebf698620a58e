// SPDX-License-Identifier: GPL-2.0-or-later
// Halt with an exit code, through the exit-procedure chain. Halt throws a
// ProgramHalt that main turns into the exit status, so tests can observe it.
#pragma once

#include "platform/runtime/system.h"  // System.ExitProc, System.ExitCode, System.ErrorPending

struct ProgramHalt {
  int code;
  bool runError = false;  // ended by a failed run-time check ("Runtime error N." was written after the chain)
};

// A scripted run whose input is used up: ends at once with exit code 3,
// without running the exit procedure.
struct ScriptEnded {};

// Sets ExitCode, runs the exit procedures (each removed before it runs), throws ProgramHalt.
[[noreturn]] void Halt(int code);
// A failed run-time check (range, index): halts with its error number (201 etc.); after
// the exit procedures, unless one cleared ErrorPending, writes "Runtime error N.".
[[noreturn]] void RunError(int code);
