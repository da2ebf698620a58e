// SPDX-License-Identifier: GPL-2.0-or-later
// The exit-procedure chain: each procedure is taken off the chain before it
// runs, and may put its predecessor back, so the chain unwinds one link at a time.
#include "platform/runtime/halt.h"

#include <string>

#include "platform/runtime/text_output.h"

namespace {

[[noreturn]] void Terminate(int code) {
  System.ExitCode = code;
  while (System.ExitProc != nullptr) {
    ExitProcType p = System.ExitProc;
    System.ExitProc = nullptr;
    try {
      p();
    } catch (const ProgramHalt&) {
      // A halt inside an exit procedure has already run the rest of the chain
      // with its own code; the loop finds the chain empty.
    }
  }
  // The run-time support names a failed check itself, after the exit procedures.
  if (System.ErrorPending) WriteLn("Runtime error " + std::to_string(System.ExitCode) + ".");
  throw ProgramHalt{System.ExitCode, System.ErrorPending};
}

}  // namespace

void Halt(int code) {
  System.ErrorPending = false;
  Terminate(code);
}

void RunError(int code) {
  System.ErrorPending = true;
  Terminate(code);
}

