// The exit-procedure chain: each procedure is taken off the chain before it
// runs, and may put its predecessor back, so the chain unwinds one link at a time.
#include "platform/services/halt.h"

#include <string>

#include "platform/services/text_output.h"

ExitProcType ExitProc = nullptr;
int ExitCode = 0;
bool ErrorPending = false;

namespace {

[[noreturn]] void Terminate(int code) {
  ExitCode = code;
  while (ExitProc != nullptr) {
    ExitProcType p = ExitProc;
    ExitProc = nullptr;
    try {
      p();
    } catch (const ProgramHalt&) {
      // A halt inside an exit procedure has already run the rest of the chain
      // with its own code; the loop finds the chain empty.
    }
  }
  // The run-time support names a failed check itself, after the exit procedures.
  if (ErrorPending) WriteLn("Runtime error " + std::to_string(ExitCode) + ".");
  throw ProgramHalt{ExitCode, ErrorPending};
}

}  // namespace

void Halt(int code) {
  ErrorPending = false;
  Terminate(code);
}

void RunError(int code) {
  ErrorPending = true;
  Terminate(code);
}

void ResetHalt() {
  ExitProc = nullptr;
  ExitCode = 0;
  ErrorPending = false;
}
